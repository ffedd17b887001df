// Drives the console from a real terminal for the console tests.
//
//   console_probe lines       echo console lines as "got: [line]" until end of input
//   console_probe tab         write "abc\t|" and a newline, then end
//   console_probe poll        poll the break keys until SIGUSR1, then end
//   console_probe poll-MODE   poll the break keys until SIGUSR1, then run MODE
//   console_probe keys        print the code of every key (GET-KEY) until "q"
//   console_probe dos-input   as lines, with *DOS-INPUT* true
//   console_probe redirected  poll the break keys until SIGUSR1, then read one
//                             console line and one line of standard input
//
// Every mode first writes "ready" on the console.
//
// A few packages give Tab completion something to find: KORVA exports CAR,
// CARDINAL and CAR-SEAT (and CDR), USER uses KORVA and has CARROT internal,
// LONG exports three 30-character names starting with WRAP.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/arg_stack.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "host/console.h"
#include "host/keyboard.h"
#include "heap/constructors.h"
#include "heap/memory.h"
#include "heap/vector_space.h"
#include "streams/messages.h"
#include "streams/open_files.h"
#include "streams/standard_streams.h"
#include "streams/stream_io.h"

using namespace korva;

namespace {

CellRef make_package(const char* name) {
    Protected package(new_package());
    CellRef names = make_cons(make_string_from_text(name), NIL);
    set_slot(package, 5, names);
    PackageList = make_cons(package, PackageList);
    return package;
}

CellRef add_symbol(CellRef package, int table, int bucket, const char* name) {
    ProtectGuard guard(package);
    Protected symbol(new_symbol(name));
    set_slot(symbol, 4, package);
    CellRef entry = make_cons(symbol, slot(slot(package, table), bucket));
    set_slot(slot(package, table), bucket, entry);
    return symbol;
}

void build_packages() {
    Protected korva(make_package("KORVA"));
    Protected user(make_package("USER"));
    Protected keyword(make_package("KEYWORD"));
    set_slot(keyword, 0, slot(keyword, 1));
    Protected long_names(make_package("LONG"));
    add_symbol(korva, 1, 3, "CAR");
    add_symbol(korva, 1, 100, "CARDINAL");
    add_symbol(korva, 1, 150, "CAR-SEAT");
    add_symbol(korva, 1, 150, "CDR");
    add_symbol(user, 0, 7, "CARROT");
    add_symbol(keyword, 1, 9, "CARRY");
    for (int i = 0; i < 3; ++i) {
        std::string name = "WRAP-" + std::string(24, 'A' + i) + "-" + std::to_string(i);
        add_symbol(long_names, 1, 10 + i, name.c_str());
    }
    CellRef uses = make_cons(korva, NIL);
    set_slot(user, 3, uses);
    sym::package = add_symbol(korva, 1, 20, "*PACKAGE*");
    set_slot(sym::package, 0, user);
}

void make_stream_symbols() {
    CellRef korva = car(cdr(cdr(cdr(PackageList))));
    sym::standard_input = add_symbol(korva, 1, 30, "*STANDARD-INPUT*");
    sym::standard_output = add_symbol(korva, 1, 31, "*STANDARD-OUTPUT*");
    sym::error_output = add_symbol(korva, 1, 32, "*ERROR-OUTPUT*");
    sym::terminal_io = add_symbol(korva, 1, 33, "*TERMINAL-IO*");
    sym::debug_io = add_symbol(korva, 1, 34, "*DEBUG-IO*");
    sym::trace_output = add_symbol(korva, 1, 35, "*TRACE-OUTPUT*");
    install_standard_streams();
}

void write_text(CellRef stream, const std::string& text) {
    for (char c : text) put_char(stream, static_cast<unsigned char>(c));
}

// A line without its newline; false at end of input.
bool read_line(CellRef stream, std::string& line) {
    line.clear();
    for (;;) {
        int c = get_char(stream);
        if (c == EndOfFile) return !line.empty();
        if (c == '\n') return true;
        line += static_cast<char>(c);
    }
}

// The frame every break key and editor key unwinds to.
constexpr uint16_t TopKinds = TopLevelTarget | CleanUpTarget | ContinueTarget | BreakLevelTarget;

void echo_lines() {
    Protected terminal(slot(sym::terminal_io, 0));
    for (;;) {
        ContextFrame top(TopKinds, NIL);
        try {
            std::string line;
            while (read_line(terminal, line)) write_text(terminal, "got: [" + line + "]\n");
            write_text(terminal, "EOF\n");
            return;
        } catch (const Unwind& u) {
            if (!top.resumes(u)) throw;
        }
    }
}

volatile sig_atomic_t stop_polling = 0;

// Polls until SIGUSR1 (or ten minutes), so that a test decides when the
// keys it typed have been taken.
void poll_for_a_while() {
    ContextFrame top(TopKinds, NIL);
    try {
        for (int i = 0; !stop_polling && i < 60000; ++i) {
            check_break();
            usleep(10000);
        }
        debug_io_text("polling done\n");
    } catch (const Unwind& u) {
        if (!top.resumes(u)) throw;
        debug_io_text("unwound\n");
    }
}

void redirected_input() {
    // The keys typed meanwhile wait for the console reader.
    poll_for_a_while();
    Protected terminal(slot(sym::terminal_io, 0));
    Protected input(slot(sym::standard_input, 0));
    std::string line;
    read_line(terminal, line);
    write_text(terminal, "console: [" + line + "]\n");
    read_line(input, line);
    write_text(terminal, "stdin: [" + line + "]\n");
}

void print_key_codes() {
    for (;;) {
        arg_cursor = nullptr;
        args_remaining = 0;
        int code = fixnum_value(lisp_get_key());
        debug_io_text("key " + std::to_string(code) + "\n");
        if (code == 'q') return;
    }
}

void use_host_line_input() {
    CellRef korva = car(cdr(cdr(cdr(PackageList))));
    sym::dos_input = add_symbol(korva, 1, 40, "*DOS-INPUT*");
    set_slot(sym::dos_input, 0, sym::dos_input);
}

void run(const std::string& mode) {
    signal(SIGUSR1, [](int) { stop_polling = 1; });
    initialise_memory();
    console_init();
    build_packages();
    make_stream_symbols();
    debug_io_text("ready\n");
    std::string rest = mode;
    if (rest.rfind("poll-", 0) == 0) {
        poll_for_a_while();
        rest = rest.substr(5);
    }
    if (rest == "dos-input") use_host_line_input();
    if (rest == "lines" || rest == "dos-input") echo_lines();
    if (rest == "keys") print_key_codes();
    if (rest == "tab") write_text(slot(sym::terminal_io, 0), "abc\t|\n");
    if (rest == "poll") poll_for_a_while();
    if (rest == "redirected") redirected_input();
    exit_program();
}

}  // namespace

int main(int argc, char** argv) {
    record_stack_reference(size_t{4} << 20);
    try {
        run(argc > 1 ? argv[1] : "lines");
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
    return 0;
}
