/*
 * Loads Lisp source files. load_file and load_script each make a file stream with no slot and a
 * LoadScope, open the file, and hand both to load_opened, which attaches the slot, skips a "#!"
 * line and evaluates each expression under an error trap. Whichever way the load ends, LoadScope
 * puts back the package and both environments and closes the file's slot. lisp_load is LOAD over
 * load_file.
 */
#include "host/load.h"

#include "core/arg_fetch.h"
#include "core/context.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "host/file_names.h"
#include "host/file_open.h"
#include "host/library_path.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/printer.h"
#include "reader/reader.h"
#include "streams/messages.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"
#include "streams/stream_io.h"

namespace korva {

namespace {

// Everything a load changes and puts back however it ends.
class LoadScope {
public:
    // The guard must be declared after the four saved cells: members are built in declaration
    // order, and it takes them as already set.
    explicit LoadScope(CellRef stream)
        : stream_(stream),
          package_(slot(sym::package, 0)),
          lexical_(LexicalEnvironment),
          function_(FunctionEnvironment),
          guard_(stream_, package_, lexical_, function_) {
        // Loaded forms start with empty environments, so they do not see the caller's bindings.
        LexicalEnvironment = NIL;
        FunctionEnvironment = NIL;
    }
    ~LoadScope() { finish(); }
    void finish() {
        // finish can run twice: load_opened calls it before passing an exit on, and the destructor
        // calls it again.
        if (done_) return;
        done_ = true;
        set_slot(sym::package, 0, package_);
        int slot = stream_slot(stream_);
        // A slot of 2 or below stays open; -1, a stream never attached, is skipped as well.
        if (slot > 2) close_slot(slot);
        set_stream_slot(stream_, -1);
        LexicalEnvironment = lexical_;
        FunctionEnvironment = function_;
    }

private:
    CellRef stream_, package_, lexical_, function_;
    ProtectGuard guard_;
    bool done_ = false;
};

void read_and_evaluate(CellRef stream, bool print) {
    Protected expression;
    // Each form is evaluated before the next is read, so a form can change the package the rest is
    // read in.
    while (read_expression(stream, &expression.value)) {
        CellRef value = eval_form(expression);
        if (print) {
            Protected shown(value);
            Protected out(slot(sym::standard_output, 0));
            print_object(out, shown, true);
            put_char(out, '\n');
        }
    }
}

// A script's "#!" line is for the shell, not for the reader.
void skip_script_line(CellRef stream, int slot) {
    std::FILE* file = slot_handle(slot);
    int c = std::fgetc(file);
    if (c != '#') {
        if (c != EOF) std::ungetc(c, file);
        return;
    }
    int next = std::fgetc(file);
    if (next == '!') {
        while (next != EOF && next != '\n') next = std::fgetc(file);
        return;
    }
    // The host keeps one character pushed back; the stream keeps the other.
    if (next != EOF) std::ungetc(next, file);
    set_pending_char(stream, '#');
}

// After KORVAPATH and the current directory, the library's own directory.
int open_in_library(const std::string& name) {
    // A name starting with a slash or backslash is not looked for in the library.
    if (name.empty() || name[0] == '/' || name[0] == '\\') return -1;
    for (const std::string& directory : library_directories()) {
        int slot = open_in_slot(directory + "/" + name, "r");
        if (slot >= 0) return slot;
    }
    return -1;
}

// Reads and evaluates the file opened in the slot under LOAD's error trap.
LoadOutcome load_opened(LoadScope& scope, CellRef stream, int slot, const std::string& name, bool verbose,
                        bool print) {
    set_stream_slot(stream, slot);
    skip_script_line(stream, slot);
    if (verbose) debug_io_text("; loading \"" + name + "\"\n");
    // The catch takes only unwinds this frame resumes: an intercepted one is a pending exit, for
    // which the load's changes are put back before it goes on; any other is an error, which ends
    // the load as ErrorTrapped.
    ContextFrame frame(ErrorTrap | Interceptor, sym::t);
    try {
        read_and_evaluate(stream, print);
    } catch (const Unwind& u) {
        if (!frame.resumes(u)) throw;
        if (!u.intercepted) return LoadOutcome::ErrorTrapped;
        scope.finish();
        continue_pending_exit(frame);
    }
    return LoadOutcome::Loaded;
}

}  // namespace

bool load_file(const std::string& given_name, bool verbose, bool print) {
    Protected stream(new_file_stream(-1, Readable));
    LoadScope scope(stream);
    // "init" becomes "init.lsp"; a name with an extension is opened as given.
    std::string name = has_no_extension(given_name) ? given_name + ".lsp" : given_name;
    int slot = open_on_path(name, true);
    if (slot < 0) slot = open_in_library(name);
    // The scope's destructor puts everything back on this early return too.
    if (slot < 0) return false;
    return load_opened(scope, stream, slot, name, verbose, print) == LoadOutcome::Loaded;
}

LoadOutcome load_script(const std::string& name, bool print) {
    Protected stream(new_file_stream(-1, Readable));
    LoadScope scope(stream);
    int slot = open_in_slot(name, "r");
    if (slot < 0) return LoadOutcome::NotFound;
    return load_opened(scope, stream, slot, name, false, print);
}

CellRef lisp_load() {
    Protected name(next_filename_arg());
    // Without keywords the load prints its message and does not print values.
    CellRef verbose_value = sym::t, print_value = NIL;
    take_keyword_arg(sym::key_verbose, &verbose_value);
    take_keyword_arg(sym::key_print, &print_value);
    check_other_keys();
    std::string text(string_text(name), string_length(name));
    return load_file(text, verbose_value != NIL, print_value != NIL) ? sym::t : NIL;
}

}  // namespace korva
