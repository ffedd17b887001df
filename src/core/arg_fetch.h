// The argument protocol of built-ins: every built-in reads its arguments, in
// order, through the argument cursor, checking their number and types.
#pragma once

#include "core/arg_stack.h"
#include "heap/cell.h"

namespace korva {

[[noreturn]] void bad_argument_type(CellRef argument);

[[noreturn]] void too_few_arguments();
inline CellRef next_arg() {
    if (args_remaining < 1) too_few_arguments();
    --args_remaining;
    return *arg_cursor++;
}
// The argument, when its type code is exactly `type` ("bad argument type"
// with it otherwise, leaving it unread).
CellRef next_arg_of_type(CellType type);
inline bool more_args() { return args_remaining > 0; }

inline CellRef next_fixnum_arg() { return next_arg_of_type(Fixnum); }
inline CellRef next_flonum_arg() { return next_arg_of_type(Flonum); }
inline CellRef next_string_arg() { return next_arg_of_type(String); }
inline CellRef next_character_arg() { return next_arg_of_type(Character); }
inline CellRef next_symbol_arg() { return next_arg_of_type(Symbol); }  // NIL is a symbol too
inline CellRef next_cons_arg() { return next_arg_of_type(Cons); }
inline CellRef next_closure_arg() { return next_arg_of_type(Closure); }
inline CellRef next_array_arg() { return next_arg_of_type(Array); }
inline CellRef next_object_arg() { return next_arg_of_type(Object); }
inline CellRef next_struct_arg() { return next_arg_of_type(Struct); }
inline CellRef next_package_arg() { return next_arg_of_type(Package); }
CellRef next_list_arg();
// NIL is the standard stream of the direction, T *TERMINAL-IO*.
CellRef next_stream_arg(bool for_output);

// A file name: a STRING itself, a SYMBOL's print name, or a new string
// holding the name a file stream (not a standard one) was opened under.
CellRef next_filename_arg();
// Longer names are "file name too long": the host's path limit.
constexpr int MaxFileNameLength = 4095;

void check_no_more_args();

// Keyword arguments: all remaining arguments are keyword/value pairs.
bool take_keyword_arg(CellRef keyword, CellRef* value);
bool take_fixnum_keyword_arg(CellRef keyword, CellRef* value);
void check_other_keys();
void take_test_arg(CellRef* function, bool* is_test);
CellRef take_key_arg();

// Calling Lisp from a built-in (each opens its own ArgFrame and applies it).
CellRef call_with_no_args(CellRef function);
CellRef call_with_one_arg(CellRef function, CellRef argument);
CellRef call_with_two_args(CellRef function, CellRef a, CellRef b);
// The comparison of the built-ins EQ, EQL and EQUAL (or of a symbol whose
// global definition is one of them): their calls have no effect but the
// result, so tests compare natively instead of calling them. Null for any
// other function.
using NativeComparison = bool (*)(CellRef, CellRef);
NativeComparison native_comparison(CellRef function);
// (predicate (key item)) is not NIL; a NIL key applies no function.
bool test_one(CellRef predicate, CellRef item, CellRef key);
// (test item (key element)) is not NIL.
bool test_two(CellRef item, CellRef element, CellRef test, CellRef key);
// (test (key a) (key b)) is not NIL.
bool test_two_keyed(CellRef a, CellRef b, CellRef test, CellRef key);

}  // namespace korva
