// The number built-ins: arithmetic, rounding, comparison, integer and
// transcendental functions.
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef lisp_add();
CellRef lisp_subtract();
CellRef lisp_multiply();
CellRef lisp_divide();
CellRef lisp_min();
CellRef lisp_max();
CellRef lisp_one_plus();
CellRef lisp_one_minus();
CellRef lisp_abs();
CellRef lisp_complex();
CellRef lisp_conjugate();
CellRef lisp_realpart();
CellRef lisp_imagpart();

CellRef lisp_truncate();
CellRef lisp_floor();
CellRef lisp_ceiling();
CellRef lisp_round();
CellRef lisp_rem();
CellRef lisp_mod();
CellRef lisp_float();
CellRef lisp_rational();

// Sign, parity and comparison built-ins: each reads its arguments from the shared argument stack
// and answers T or NIL.
CellRef lisp_minusp();
CellRef lisp_zerop();
CellRef lisp_plusp();
CellRef lisp_evenp();
CellRef lisp_oddp();
CellRef lisp_less();
CellRef lisp_less_equal();
CellRef lisp_greater_equal();
CellRef lisp_greater();
CellRef lisp_number_equal();
CellRef lisp_number_not_equal();

// Integer built-ins on FIXNUM bit patterns and divisors; GCD with no arguments answers 0, and LCM
// needs at least one argument.
CellRef lisp_logand();
CellRef lisp_logior();
CellRef lisp_logxor();
CellRef lisp_lognot();
CellRef lisp_ash();
CellRef lisp_gcd();
CellRef lisp_lcm();

// Transcendental built-ins; SQRT, EXP, EXPT and LOG never return an infinity or NaN, because their
// results pass through finite_or_error.
CellRef lisp_sqrt();
CellRef lisp_exp();
CellRef lisp_expt();
CellRef lisp_log();
CellRef lisp_sin();
CellRef lisp_cos();
CellRef lisp_tan();
CellRef lisp_asin();
CellRef lisp_acos();
CellRef lisp_atan();
CellRef lisp_phase();

}  // namespace korva
