// The read-evaluate-print loops: the top level and the break loop.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

extern int break_level;

// Runs the top level for ever, under its ContextFrame.
[[noreturn]] void run_top_level();
CellRef break_loop(const char* name, const std::string* continue_message, const std::string& message,
                   CellRef argument, bool continuable);
void show_backtrace(int limit);

// Built-ins.
CellRef lisp_top_level_loop();
CellRef lisp_reset_system();
CellRef lisp_error();
CellRef lisp_cerror();
CellRef lisp_break();
CellRef lisp_clean_up();
CellRef lisp_top_level();
CellRef lisp_continue();

}  // namespace korva
