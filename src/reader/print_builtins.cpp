// PRINT, PRIN1, PRINC, TERPRI, FRESH-LINE, FLATSIZE and FLATC.
#include <cstdint>

#include "core/arg_fetch.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/outside.h"
#include "reader/printer.h"

namespace korva {

// The stream is an optional last argument; without one, slot 0 of sym::standard_output is used.
// Any further argument is left to check_no_more_args.
CellRef output_stream_arg() {
    CellRef stream = more_args() ? next_stream_arg(true) : slot(sym::standard_output, 0);
    check_no_more_args();
    return stream;
}

namespace {

CellRef print_with(bool escape, bool newline) {
    Protected object(next_arg());
    Protected stream(output_stream_arg());
    print_object(stream, object, escape);
    if (newline) terpri(stream);
    // The printed object itself is returned by PRINT, PRIN1 and PRINC alike.
    return object;
}

CellRef measured(bool escape) {
    CellRef object = next_arg();
    check_no_more_args();
    // The count is made with no cap, so the whole flat print is measured.
    long count = flat_size(object, escape);
    // Beyond the FIXNUM range a count becomes a float, like every integer.
    if (count > INT32_MAX) return make_flonum(static_cast<double>(count));
    return make_integer(static_cast<int32_t>(count));
}

}  // namespace

CellRef lisp_print() { return print_with(true, true); }
CellRef lisp_prin1() { return print_with(true, false); }
CellRef lisp_princ() { return print_with(false, false); }

CellRef lisp_terpri() {
    terpri(output_stream_arg());
    return NIL;
}

// T only when a newline was written, that is, when the stream's known column was not 0.
CellRef lisp_fresh_line() { return fresh_line(output_stream_arg()) ? sym::t : NIL; }
CellRef lisp_flatsize() { return measured(true); }
CellRef lisp_flatc() { return measured(false); }

}  // namespace korva
