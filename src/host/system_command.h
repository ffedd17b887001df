// SYSTEM: a command run by the host's command interpreter.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

// The interpreter named by COMSPEC, /bin/sh when unset.
std::string command_interpreter();
// Runs the interpreter with "-c" and the command, or alone when there is no
// command, with the terminal in its normal mode meanwhile. The result is 0
// on success, else the exit status (128 + the signal number for a child
// ended by a signal) or the error number when the program could not start.
int run_command(const std::string* command);

CellRef lisp_system();

}  // namespace korva
