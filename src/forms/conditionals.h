// Conditionals and sequencing.
#pragma once

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/eval_inner.h"
#include "heap/cell.h"

namespace korva {

// IF as a tail form (core/tail_forms.h); inline, since the evaluator runs it
// at almost every call of a recursive function.
inline bool if_form(const CellRef* forms, int count, CellRef* out) {
    if (count < 2) too_few_arguments();
    if (count > 3) error_no_arg("too many arguments");
    CellRef condition = eval_inner(forms[0]);
    if (exit_pending()) return false;
    if (condition != NIL) {
        *out = forms[1];
        return true;
    }
    if (count == 3) {
        *out = forms[2];
        return true;
    }
    *out = set_one_value(NIL);
    return false;
}

CellRef lisp_cond();
CellRef lisp_case();
CellRef lisp_if();
CellRef lisp_when();
CellRef lisp_unless();
CellRef lisp_and();
CellRef lisp_or();
CellRef lisp_progn();
CellRef lisp_prog1();
CellRef lisp_prog2();

}  // namespace korva
