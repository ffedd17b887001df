// Type predicates, ENDP, BOUNDP, FBOUNDP, the stream predicates, NUMERATOR,
// DENOMINATOR and the three equality predicates.
#include "core/arg_fetch.h"
#include "core/core_builtins.h"
#include "core/equality.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "streams/stream_cell.h"
#include "symbols/symbol.h"

namespace korva {

namespace {

// Returns the sym::t handle, so a true result depends on that handle having been filled at
// start-up.
CellRef truth(bool b) { return b ? sym::t : NIL; }

CellRef single_arg() {
    CellRef x = next_arg();
    check_no_more_args();
    return x;
}

bool has_type_in(CellRef x, std::initializer_list<CellType> types) {
    for (CellType t : types)
        if (type_byte(x) == t) return true;
    return false;
}

CellRef single_stream_arg() {
    CellRef s = single_arg();
    if (!streamp(s)) bad_argument_type(s);
    return s;
}

// Unnamed streams always count as open; any other stream counts as closed once stream_slot is -1.
bool stream_open(CellRef s) { return unnamed_streamp(s) || stream_slot(s) != -1; }

}  // namespace

CellRef lisp_atom() { return truth(!consp(single_arg())); }
CellRef lisp_symbolp() { return truth(symbolp(single_arg())); }
// NUMBERP accepts four cell kinds, while RATIONALP accepts only Fixnum and Ratio and INTEGERP only
// fixnums.
CellRef lisp_numberp() { return truth(has_type_in(single_arg(), {Fixnum, Flonum, Ratio, Complex})); }
CellRef lisp_complexp() { return truth(type_byte(single_arg()) == Complex); }
CellRef lisp_integerp() { return truth(fixnump(single_arg())); }
CellRef lisp_floatp() { return truth(type_byte(single_arg()) == Flonum); }
CellRef lisp_rationalp() { return truth(has_type_in(single_arg(), {Fixnum, Ratio})); }
CellRef lisp_characterp() { return truth(type_byte(single_arg()) == Character); }
CellRef lisp_stringp() { return truth(stringp(single_arg())); }
CellRef lisp_arrayp() { return truth(type_byte(single_arg()) == Array); }
CellRef lisp_streamp() { return truth(streamp(single_arg())); }
CellRef lisp_objectp() { return truth(type_byte(single_arg()) == Object); }
CellRef lisp_null() { return truth(single_arg() == NIL); }
CellRef lisp_listp() { return truth(listp(single_arg())); }
CellRef lisp_consp() { return truth(consp(single_arg())); }

// NIL and non-symbol atoms such as numbers are constant; a cons is constant only when its car is
// QUOTE, so (QUOTE A) gives T and (+ 1 2) gives NIL; other symbols follow is_constant.
CellRef lisp_constantp() {
    CellRef x = single_arg();
    if (x == NIL) return sym::t;
    if (consp(x)) return truth(car(x) == sym::quote);
    if (symbolp(x)) return truth(is_constant(x));
    return sym::t;
}

CellRef lisp_specialp() {
    CellRef x = single_arg();
    return truth(symbolp(x) && is_special(x));
}

CellRef lisp_endp() {
    // next_list_arg rejects anything but a list, so a cons gives NIL and only NIL gives T.
    CellRef x = next_list_arg();
    check_no_more_args();
    return truth(x == NIL);
}

CellRef lisp_boundp() {
    CellRef s = next_symbol_arg();
    check_no_more_args();
    // Looks only at global_value; FBOUNDP below does the same with global_function.
    return truth(!is_unbound(global_value(s)));
}

CellRef lisp_fboundp() {
    CellRef s = next_symbol_arg();
    check_no_more_args();
    return truth(!is_unbound(global_function(s)));
}

CellRef lisp_open_stream_p() { return truth(stream_open(single_stream_arg())); }

CellRef lisp_input_stream_p() {
    CellRef s = single_stream_arg();
    // An unnamed stream answers T whatever its flags; any other stream must be open and have the
    // Readable bit, or the Writable bit for OUTPUT-STREAM-P.
    return truth(unnamed_streamp(s) || (stream_open(s) && (stream_flags(s) & Readable)));
}

CellRef lisp_output_stream_p() {
    CellRef s = single_stream_arg();
    return truth(unnamed_streamp(s) || (stream_open(s) && (stream_flags(s) & Writable)));
}

CellRef lisp_numerator() {
    CellRef x = single_arg();
    // A fixnum is its own numerator and has denominator 1, so 7 gives 7 and 1; a ratio's parts
    // come back through make_integer; anything else is a type error.
    if (fixnump(x)) return x;
    if (type_byte(x) != Ratio) bad_argument_type(x);
    return make_integer(ratio_numerator(x));
}

CellRef lisp_denominator() {
    CellRef x = single_arg();
    if (fixnump(x)) return make_integer(1);
    if (type_byte(x) != Ratio) bad_argument_type(x);
    return make_integer(ratio_denominator(x));
}

namespace {

// Takes exactly two arguments and turns Compare's result into T or NIL; EQ, EQL and EQUAL differ
// only in the comparison they plug in.
template <bool (*Compare)(CellRef, CellRef)>
CellRef two_arg_test() {
    CellRef a = next_arg();
    CellRef b = next_arg();
    check_no_more_args();
    return truth(Compare(a, b));
}

// Cell identity, the test behind EQ.
bool identical(CellRef a, CellRef b) { return a == b; }

}  // namespace

CellRef lisp_eq() { return two_arg_test<identical>(); }
CellRef lisp_eql() { return two_arg_test<eql>(); }
CellRef lisp_equal() { return two_arg_test<equal>(); }

}  // namespace korva
