// Exit points and non-local exits: blocks, tagbodies, catch and throw,
// unwind-protect and the error trap.
#pragma once

#include "heap/cell.h"

namespace korva {

[[noreturn]] void go_to_tag(CellRef tag);
[[noreturn]] void return_to_block(CellRef name, CellRef value);
[[noreturn]] void throw_to_tag(CellRef tag, CellRef value);

// Runs the remaining arguments of the calling special form as tagbody
// statements; NIL.
CellRef run_tagbody();

CellRef lisp_block();
CellRef lisp_return_from();
CellRef lisp_return();
CellRef lisp_tagbody();
CellRef lisp_go();
CellRef lisp_catch();
CellRef lisp_throw();
CellRef lisp_unwind_protect();
CellRef lisp_errset();

}  // namespace korva
