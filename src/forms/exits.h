// Exit points and non-local exits: blocks, tagbodies, catch and throw,
// unwind-protect and the error trap.
#pragma once

#include "core/context.h"
#include "heap/cell.h"

namespace korva {

// The frame an exit goes to and the code it delivers there.
struct ExitTarget {
    ContextFrame* frame;
    int code;
};
// Each raises its "no target for ..." error when there is none.
ExitTarget find_go_target(CellRef tag);
ExitTarget find_block_target(CellRef name);
ExitTarget find_catch_target(CellRef tag);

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
