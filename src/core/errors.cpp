#include "core/errors.h"


#include <vector>

#include "core/context.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/vector_space.h"
#include "streams/messages.h"

namespace korva {

BreakLoopFunction break_loop_function = nullptr;

namespace {

std::vector<ExitAction>& exit_actions() {
    static std::vector<ExitAction> actions;
    return actions;
}

bool break_enabled() {
    return break_loop_function && sym::breakenable != NIL && slot(sym::breakenable, 0) != NIL;
}

[[noreturn]] void report_and_leave(const std::string& message, CellRef argument) {
    trap_error(message.c_str(), argument);
    print_error("error", nullptr, message, argument);
    back_to_break_level();
}

}  // namespace

void print_error(const char* name, const std::string* continue_message, const std::string& message, CellRef argument) {
    // Printing allocates nothing: no protection, which could itself overflow.
    CellRef arg = argument;
    error_output_fresh_line();
    error_output_text(std::string(name) + ": " + message);
    if (arg == UnboundMarker) {
        error_output_text("\n");
    } else {
        error_output_text(" - ");
        error_output_object(arg);
        error_output_text("\n");
    }
    if (continue_message) error_output_text("if continued: " + *continue_message + "\n");
}

void error_with_arg(const std::string& message, CellRef argument) {
    if (break_enabled()) {
        break_loop_function("error", nullptr, message, argument, false);
        back_to_break_level();  // a non-continuable break loop never returns
    }
    report_and_leave(message, argument);
}

void error_no_arg(const std::string& message) { error_with_arg(message, UnboundMarker); }

CellRef continuable_error(const std::string& continue_message, const std::string& message, CellRef argument) {
    if (break_enabled()) return break_loop_function("error", &continue_message, message, argument, true);
    report_and_leave(message, argument);
}

void abort_error(const std::string& message) { report_and_leave(message, UnboundMarker); }

CellRef break_with(const std::string& message, CellRef argument) {
    static const std::string continue_message = "return from BREAK";
    if (break_loop_function) return break_loop_function("break", &continue_message, message, argument, true);
    print_error("break", &continue_message, message, argument);
    back_to_break_level();
}

void add_exit_action(ExitAction action) { exit_actions().push_back(action); }

namespace {

[[noreturn]] void leave_program(int status) {
    // Each action runs once, even if an action itself ends the program.
    auto& actions = exit_actions();
    while (!actions.empty()) {
        ExitAction action = actions.back();
        actions.pop_back();
        action();
    }
    throw ProgramExit{status};
}

}  // namespace

void exit_program(int status) { leave_program(status); }

void fatal_error(const std::string& message) {
    // Straight to the console's handle: no stream, no break check, no heap.
    console_direct_text("error: " + message + "\n");
    // A distinct status, so that a script or a build step sees the failure.
    leave_program(ExitFatal);
}

}  // namespace korva
