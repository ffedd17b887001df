// Definition forms (DEFUN, DEFMACRO, DEFCONSTANT, DEFPARAMETER, DEFVAR),
// tracing, and the multiple-value forms.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_defun();
CellRef lisp_defmacro();
CellRef lisp_defconstant();
CellRef lisp_defparameter();
CellRef lisp_defvar();
CellRef lisp_trace();
CellRef lisp_untrace();
CellRef lisp_multiple_value_call();
CellRef lisp_multiple_value_prog1();
CellRef lisp_nth_value();

}  // namespace korva
