// The four signalling operations and the program's two ways out.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

[[noreturn]] void error_with_arg(const std::string& message, CellRef argument);
[[noreturn]] void error_no_arg(const std::string& message);
// Returns NIL when the user continues from the break loop.
CellRef continuable_error(const std::string& continue_message, const std::string& message, CellRef argument);
[[noreturn]] void abort_error(const std::string& message);
CellRef break_with(const std::string& message, CellRef argument);

// Prints an error in the form "name: message - argument" on *ERROR-OUTPUT*.
// An absent argument (the UnboundMarker) prints nothing after the message.
void print_error(const char* name, const std::string* continue_message, const std::string& message, CellRef argument);

// The break loop, installed by the read-evaluate-print loop. Until it is
// installed, errors behave as with *BREAKENABLE* NIL.
using BreakLoopFunction = CellRef (*)(const char* name, const std::string* continue_message,
                                      const std::string& message, CellRef argument, bool continuable);
extern BreakLoopFunction break_loop_function;

// The process exit statuses: end of input and EXIT, the help text or a bad
// switch, a fatal error.
constexpr int ExitNormal = 0;
constexpr int ExitUsage = 1;
constexpr int ExitFatal = 2;

[[noreturn]] void exit_program(int status = ExitNormal);
[[noreturn]] void fatal_error(const std::string& message);

// Work to do on the way out (close the transcript, restore the terminal).
using ExitAction = void (*)();
void add_exit_action(ExitAction action);

}  // namespace korva
