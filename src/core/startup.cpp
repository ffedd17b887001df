#include "core/startup.h"

#include <pthread.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/context.h"
#include "core/counted_walk.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/initial_system.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/repl.h"
#include "core/system_symbols.h"
#include "host/console.h"
#include "host/keyboard.h"
#include "host/load.h"
#include "host/screen_refresh.h"
#include "host/transcript.h"
#include "heap/constructors.h"
#include "heap/memory.h"
#include "heap/memory_builtins.h"
#include "heap/vector_space.h"
#include "reader/printer.h"
#include "streams/image_install.h"
#include "streams/workspace.h"
#include "streams/messages.h"

namespace korva {

const char* const HelpText =
    "Valid Arguments:\n\t-?\tThis help\n\t-tfname\tOpen transcript (dribble) file fname\n\t-v\tLoad verbosely\n"
    "\t-b\tBatch mode (non-interactive)\n\t-w\tDon't restore from korva.wks\n\t-wfname\tRestore from fname\n"
    "\tfname\tLoad file fname\n";
const char* const BannerLine = "KORVA version 2.1g\n";

namespace {

void write_stderr(const std::string& text) {
    ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
}

// Every 1000 evaluations: a picture that is due, and the break keys.
void periodic_poll() {
    screen_refresh_if_due();
    check_break();
}

struct InterpreterRun {
    StartupOptions options;
    size_t stack_bytes = InterpreterStackBytes;
    int status = 0;
};

// KORVA_STACK_MIB (2 to 4096) sets the interpreter's stack. The tests use it
// to overflow a small stack on purpose: the sanitizers cannot follow an
// exception out of a stack deeper than 64 MiB.
size_t interpreter_stack_bytes() {
    const char* text = std::getenv("KORVA_STACK_MIB");
    if (!text) return InterpreterStackBytes;
    char* end = nullptr;
    long mib = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || mib < 2 || mib > 4096) return InterpreterStackBytes;
    return static_cast<size_t>(mib) << 20;
}

// Runs one start-up step under the top-level frame: an exit that reaches the
// frame abandons the step, and start-up goes on with the next one.
template <typename Step>
void guarded(ContextFrame& top, Step step) {
    try {
        step();
    } catch (const Unwind& u) {
        if (!top.resumes(u)) throw;
    }
}

// Builds or restores the system under a frame of its own: an exit that
// reaches it ends the program.
template <typename Step>
void initialise_fatally(Step step) {
    ContextFrame start_frame(CleanUpTarget | TopLevelTarget | BreakLevelTarget, NIL);
    try {
        step();
    } catch (const Unwind&) {
        fatal_error("fatal initialization error");
    }
}

// Restores the workspace image when there is one (true), else builds the
// initial system. A damaged image ends the program: there is nothing to lose.
bool build_system(const StartupOptions& options) {
    break_level = 0;
    break_countdown = 0;
    install_collection_report();
    break_loop_function = break_loop;
    poll_break_keys = periodic_poll;
    if (!options.workspace.empty()) {
        WorkspaceFile file = read_workspace(image_file_name(options.workspace));
        if (file.found && file.read.status == ImageRead::Damaged) fatal_error(file.read.message);
        if (file.found && file.read.status == ImageRead::Ready) {
            install_workspace(*file.read.image);
            return true;
        }
    }
    initialise_fatally([] {
        initialise_memory();
        build_initial_system();
    });
    return false;
}

void set_command_line(const StartupOptions& options) {
    Protected list;
    for (auto it = options.arguments.rbegin(); it != options.arguments.rend(); ++it) {
        CellRef text = make_string_from_text(*it);
        list = make_cons(text, list);
    }
    set_slot(sym::command_line, 0, list);
    set_symbol_flags(sym::command_line, symbol_flags(sym::command_line) | SpecialFlag);
}

void run_startup_functions() {
    Protected functions(slot(sym::startup_functions, 0));
    counted_length(functions);
    for (; consp(functions); functions = cdr(functions)) call_with_no_args(car(functions));
}

void load_command_line_files(const StartupOptions& options) {
    for (size_t i = 1; i < options.switches_end; ++i) {
        const std::string& name = options.arguments[i];
        if (!name.empty() && name[0] == '-') continue;
        if (!load_file(name, !options.has_script, options.verbose))
            error_with_arg("can't load file", make_string_from_text(name));
    }
}

// Runs the -s script and ends the program: status 0 when it ran to its end,
// the fatal status when an error (or an exit to the top level) ended it.
[[noreturn]] void run_script(ContextFrame& top, const StartupOptions& options) {
    LoadOutcome outcome = LoadOutcome::ErrorTrapped;
    guarded(top, [&] { outcome = load_script(options.script, options.verbose); });
    if (outcome == LoadOutcome::NotFound) {
        print_error("error", nullptr, "can't load file", make_string_from_text(options.script));
    }
    exit_program(outcome == LoadOutcome::Loaded ? ExitNormal : ExitFatal);
}

void start_interpreter(StartupOptions& options) {
    batch_mode = options.batch || options.has_script;
    console_init();
    // A script's output is its own: no banner.
    if (!options.has_script) debug_io_text(BannerLine);
    reserve_memory();
    bool restored = build_system(options);
    try {
        ContextFrame top(CleanUpTarget | TopLevelTarget | BreakLevelTarget, sym::t);
        if (options.has_transcript && !open_transcript(options.transcript)) {
            guarded(top, [&] {
                Protected out(slot(sym::standard_output, 0));
                write_text(out, "error: can't open transcript file: \"" + options.transcript + "\"");
            });
        }
        guarded(top, [&] { set_command_line(options); });
        // A script runs the same wherever it is started: no init.lsp.
        if (!restored && !options.has_script) guarded(top, [] { load_file("init.lsp", true, false); });
        guarded(top, [] { run_startup_functions(); });
        if (slot(sym::load_file_arguments, 0) != NIL) guarded(top, [&] { load_command_line_files(options); });
        if (options.has_script) run_script(top, options);
    } catch (const WorkspaceRestore&) {
        fatal_error("RESTORE not allowed during initialization");
    }
    run_top_level();
}

void* interpreter_thread(void* argument) {
    auto* run = static_cast<InterpreterRun*>(argument);
    record_stack_reference(run->stack_bytes - (size_t{1} << 20));
    try {
        start_interpreter(run->options);
    } catch (const ProgramExit& exit) {
        run->status = exit.status;
    }
    return nullptr;
}

}  // namespace

void install_workspace(ImageContents& image) {
    // The frames a RESTORE left did not put the registers back (only an exit
    // they catch does), so they may still name cells of the old heap: the
    // frame made below would keep them as roots into the new one.
    forget_heap_references();
    initialise_fatally([&] { install_image(image); });
}

int scan_switches(const std::vector<std::string>& arguments, StartupOptions& options) {
    options.switches_end = arguments.size();
    for (size_t i = 1; i < options.switches_end; ++i) {
        const std::string& arg = arguments[i];
        if (arg.empty() || arg[0] != '-') continue;
        char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(arg.size() > 1 ? arg[1] : '\0')));
        std::string rest = arg.size() > 2 ? arg.substr(2) : "";
        switch (letter) {
            case '?': write_stderr(HelpText); return ExitUsage;
            case 't':
                options.has_transcript = true;
                options.transcript = rest;
                break;
            case 'v': options.verbose = true; break;
            case 'b': options.batch = true; break;
            case 'w':
                options.workspace = rest;
                options.workspace_named = true;
                break;
            case 's':
                // The script name follows, joined or as the next argument;
                // whatever comes after it belongs to the script.
                if (!rest.empty() || i + 1 < arguments.size()) {
                    options.has_script = true;
                    options.script = rest.empty() ? arguments[i + 1] : rest;
                    options.switches_end = i;
                    break;
                }
                [[fallthrough]];
            default:
                write_stderr("Bad switch: " + arg + "\n");
                write_stderr(HelpText);
                return ExitUsage;
        }
    }
    // Like init.lsp, a korva.wks in the current directory must not change
    // what a script does; an image it wants is named with -wFILE.
    if (options.has_script && !options.workspace_named) options.workspace.clear();
    return -1;
}

int run_program(int argc, char** argv) {
    InterpreterRun run;
    run.options.arguments.assign(argv, argv + argc);
    int status = scan_switches(run.options.arguments, run.options);
    if (status >= 0) return status;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    run.stack_bytes = interpreter_stack_bytes();
    pthread_attr_setstacksize(&attributes, run.stack_bytes);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, interpreter_thread, &run) != 0) {
        // No large stack to be had: run on this one with its own budget.
        record_stack_reference(size_t{6} << 20);
        pthread_attr_destroy(&attributes);
        try {
            start_interpreter(run.options);
        } catch (const ProgramExit& exit) {
            return exit.status;
        }
        return 0;
    }
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return run.status;
}

}  // namespace korva
