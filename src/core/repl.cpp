/*
 * Drives the read-evaluate-print loops. run_top_level repeats run_until_restore, which runs the
 * built-in or a user-given top-level loop under a ContextFrame that resumes the exits aimed at it,
 * until a RESTORE hands back an image to install. An error enters break_loop, which nests a
 * numbered loop on debug I/O under its own frame until a clean-up, a continue or the end of input.
 * Each step shifts the input and value histories, then prints every value. ERROR, CERROR and BREAK
 * build their messages by FORMAT from their remaining arguments.
 */
#include "core/repl.h"

#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/startup.h"
#include "core/system_symbols.h"
#include "core/watched_values.h"
#include "host/console.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/printer.h"
#include "reader/reader.h"
#include "streams/format.h"
#include "streams/messages.h"
#include "streams/stream_cell.h"
#include "streams/stream_io.h"
#include "streams/string_streams.h"
#include "streams/workspace.h"
#include "symbols/package.h"

namespace korva {

int break_level = 0;

namespace {

// The break loop's frame takes ContinueTarget in place of TopLevelTarget, so an exit to the top
// level passes through every break loop to the top frame.
constexpr uint16_t TopLevelKinds = CleanUpTarget | TopLevelTarget | BreakLevelTarget;
constexpr uint16_t BreakLoopKinds = CleanUpTarget | ContinueTarget | BreakLevelTarget;

// FORMAT of the control string with the remaining arguments, as text.
std::string format_to_string(CellRef control) {
    ProtectGuard guard(control);
    Protected stream(new_unnamed_stream());
    format_to_stream(stream, control, arg_cursor, args_remaining);
    // Marks every argument as used, so a later check for extra arguments finds none.
    arg_cursor += args_remaining;
    args_remaining = 0;
    return take_queue_text(stream);
}

// The current package's name and a separator, unless it is USER (or dead).
std::string package_prefix(const char* separator) {
    CellRef package = slot(sym::package, 0);
    if (package == UserPackage || !is_live_package(package)) return "";
    CellRef name = car(package_names(package));
    return std::string(string_text(name), string_length(name)) + separator;
}

void update_input_history(CellRef expression) {
    // Shifts the input history by one: - holds the new expression, + the one before it, ++ and +++
    // older ones, and the old +++ is dropped.
    set_slot(sym::plus3, 0, slot(sym::plus2, 0));
    set_slot(sym::plus2, 0, slot(sym::plus, 0));
    set_slot(sym::plus, 0, slot(sym::minus, 0));
    set_slot(sym::minus, 0, expression);
}

void update_value_history() {
    set_slot(sym::star3, 0, slot(sym::star2, 0));
    set_slot(sym::star2, 0, slot(sym::star, 0));
    // With no values, * becomes NIL.
    set_slot(sym::star, 0, MultipleValues.count > 0 ? MultipleValues.values[0] : NIL);
}

// Prints every value with escapes, each on its own line. The values are kept
// on the ArgStack: printing may run Lisp code.
void print_values(CellRef stream) {
    ProtectGuard guard(stream);
    int count = MultipleValues.count;
    // saved points at the first pushed copy; while pushed, the copies are kept alive during
    // printing.
    CellRef* saved = arg_stack.top;
    for (int i = 0; i < count; ++i) push_arg(MultipleValues.values[i]);
    fresh_line(stream);
    for (int i = 0; i < count; ++i) {
        // Reads the copies, not the register, which Lisp code run by the printer may overwrite.
        print_object(stream, saved[i], true);
        put_char(stream, '\n');
    }
    // Drops the copies, leaving the ArgStack as it was.
    arg_stack.top = saved;
}

// An input that is closed, or no stream at all, would fail every read the
// same way: it ends the loop like the end of input.
bool input_has_ended(CellRef input) {
    if (unnamed_streamp(input)) return false;
    // For example, a file stream whose descriptor slot is -1 with a pending char of 0 has ended;
    // with a character still pending it has not.
    return !file_streamp(input) || (stream_slot(input) == -1 && pending_char(input) == 0);
}

// One read-evaluate-print step; false at end of input.
bool repl_step(CellRef input, CellRef output) {
    Protected in(input), out(output), expression;
    // The read is tried only when the input has not ended.
    if (input_has_ended(in) || !read_expression(in, &expression.value)) return false;
    update_input_history(expression);
    eval_form(expression);
    update_value_history();
    print_values(out);
    return true;
}

void top_level_prompt() {
    // No prompt when standard input is redirected.
    if (console.stdin_redirected) return;
    write_text(slot(sym::debug_io, 0), package_prefix("") + "> ");
}

// Run once an exit has reached the top frame: both hooks are cleared, the trace depth and break
// level go back to zero, and typed-ahead input is discarded.
void reset_after_unwind() {
    set_global_value(sym::evalhook, NIL);
    set_global_value(sym::applyhook, NIL);
    trace_depth = 0;
    break_level = 0;
    flush_console_input();
}

void call_user_loop(CellRef loop) { call_with_no_args(loop); }

}  // namespace

CellRef lisp_top_level_loop() {
    check_no_more_args();
    for (;;) {
        top_level_prompt();
        // The end of standard input ends the program.
        if (!repl_step(slot(sym::standard_input, 0), slot(sym::standard_output, 0))) exit_program();
    }
}

namespace {

// Runs the top level under its frame until a RESTORE has left every frame
// with a checked image; returns that image.
std::shared_ptr<ImageContents> run_until_restore() {
    try {
        // The frame lives inside the outer try, so it is left while a WorkspaceRestore passes out
        // to the handler.
        ContextFrame top(TopLevelKinds, sym::t);
        for (;;) {
            try {
                rearm_stack_warning();
                CellRef loop = slot(sym::top_level_loop, 0);
                // With no user loop, the built-in runs directly with an empty argument list;
                // ArgCursorGuard puts the cursor back afterwards.
                if (loop == UnboundMarker) {
                    ArgCursorGuard cursor;
                    args_remaining = 0;
                    lisp_top_level_loop();
                } else {
                    call_user_loop(loop);
                }
            } catch (const Unwind& u) {
                // An exit aimed at an outer target is passed on; one this frame resumes starts the
                // loop again.
                if (!top.resumes(u)) throw;
                reset_after_unwind();
            }
        }
    } catch (const WorkspaceRestore& restore) {
        return restore.image;
    }
}

}  // namespace

void run_top_level() {
    for (;;) {
        std::shared_ptr<ImageContents> image = run_until_restore();
        install_workspace(*image);
        // The image is released once installed, before the next round of the top level.
        image.reset();
        trace_depth = 0;
        break_level = 0;
        debug_io_text("[ returning to the top level ]\n");
    }
}

void show_backtrace(int limit) {
    Protected stream(slot(sym::error_output, 0));
    CellRef* frame = arg_stack.frame;
    // A negative limit shows every frame. frame[0] holds the distance back to the previous frame
    // as a fixnum, frame[1] the function and frame[3] on the arguments; with a limit of 2 only the
    // two innermost frames are shown.
    for (int shown = 0; frame != arg_stack.base && (limit < 0 || shown < limit); ++shown) {
        write_text(stream, "Function: ");
        print_object(stream, frame[1], true);
        write_text(stream, "\n");
        int n = frame_arg_count(frame);
        if (n > 0) write_text(stream, "Arguments:\n");
        for (int i = 0; i < n; ++i) {
            write_text(stream, "  ");
            print_object(stream, frame[3 + i], true);
            write_text(stream, "\n");
        }
        frame -= fixnum_value(frame[0]);
    }
}

CellRef break_loop(const char* name, const std::string* continue_message, const std::string& message,
                   CellRef argument, bool continuable) {
    print_error(name, continue_message, message, argument);
    // In batch mode the error has been reported and the program ends with no break loop.
    if (batch_mode) fatal_error("uncaught error");
    flush_console_input();
    if (slot(sym::tracenable, 0) != NIL) {
        CellRef limit = slot(sym::tracelimit, 0);
        // A *tracelimit* that is not a fixnum shows the whole backtrace.
        show_backtrace(type_byte(limit) == Fixnum ? fixnum_value(limit) : -1);
    }
    ++break_level;
    bool continued = false;
    {
        ContextFrame frame(BreakLoopKinds, sym::t);
        for (bool running = true; running;) {
            try {
                write_text(slot(sym::debug_io, 0), package_prefix(" ") + std::to_string(break_level) + "> ");
                running = repl_step(slot(sym::debug_io, 0), slot(sym::debug_io, 0));
            } catch (const Unwind& u) {
                if (!frame.resumes(u)) throw;
                // A clean-up ends this loop with continued false, so it then exits to the
                // enclosing break level.
                if (u.code == CleanUpTarget) running = false;
                if (u.code == ContinueTarget) {
                    if (continuable) {
                        debug_io_text("[ continue from break loop ]\n");
                        continued = true;
                        running = false;
                    } else {
                        // The refusal is raised as an exit; when that exit is aimed at this frame,
                        // the loop simply goes on.
                        try {
                            abort_error("this error can't be continued");
                        } catch (const Unwind& inner) {
                            if (!frame.resumes(inner)) throw;
                        }
                    }
                }
            }
        }
    }
    --break_level;
    // Only a continue returns NIL to the code that raised the error; a clean-up or the end of
    // input leaves for the enclosing break level.
    if (!continued) back_to_break_level();
    return NIL;
}

CellRef lisp_reset_system() {
    flush_console_input();
    return NIL;
}

CellRef lisp_error() {
    CellRef control = next_string_arg();
    std::string text = format_to_string(control);
    error_no_arg(text);
}

CellRef lisp_cerror() {
    Protected continue_control(next_string_arg());
    Protected error_control(next_string_arg());
    // format_to_string uses up the arguments, so the cursor is saved and put back: both messages
    // are formatted from the same arguments, as in (cerror "use ~a" "bad ~a" x), where both see x.
    CellRef* arguments = arg_cursor;
    int count = args_remaining;
    std::string continue_text = format_to_string(continue_control);
    arg_cursor = arguments;
    args_remaining = count;
    std::string error_text = format_to_string(error_control);
    return continuable_error(continue_text, error_text, UnboundMarker);
}

CellRef lisp_break() {
    CellRef control = next_string_arg();
    std::string text = format_to_string(control);
    return break_with(text, UnboundMarker);
}

CellRef lisp_clean_up() {
    check_no_more_args();
    clean_up();
}

CellRef lisp_top_level() {
    check_no_more_args();
    back_to_top_level();
}

CellRef lisp_continue() {
    check_no_more_args();
    continue_break();
}

}  // namespace korva
