/*
 * EXIT ends the program with a status, and BAKTRACE shows the evaluator's frames. Both check their
 * arguments fully before doing anything.
 */
#include "host/program_control.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/repl.h"
#include "host/confinement.h"

namespace korva {

CellRef lisp_exit() {
    int status = 0;
    if (more_args()) {
        CellRef code = next_fixnum_arg();
        status = fixnum_value(code);
        // Only 0 to 255 are accepted.
        if (status < 0 || status > 255) error_with_arg("range error", code);
    }
    check_no_more_args();
    // Confinement is checked only after the arguments are known to be valid.
    refuse_when_confined();
    exit_program(status);
}

CellRef lisp_baktrace() {
    int limit = -1;  // every frame
    if (more_args()) {
        int n = fixnum_value(next_fixnum_arg());
        // A negative count shows no frames rather than all of them.
        limit = n < 0 ? 0 : n;
    }
    check_no_more_args();
    show_backtrace(limit);
    return NIL;
}

}  // namespace korva
