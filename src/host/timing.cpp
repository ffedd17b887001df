/*
 * TIME evaluates a form and reports how long it took in run time, which is real time minus the
 * time counted as waiting. SavedValues keeps the form's multiple values on the ArgStack while the
 * report is written and puts them back as TIME's result.
 */
#include "host/timing.h"

#include <cstdio>

#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/eval.h"
#include "core/registers.h"
#include "host/status.h"
#include "heap/constructors.h"
#include "streams/messages.h"

namespace korva {

namespace {

// The form's values are parked on the ArgStack while the report is written,
// so nothing the report does can disturb them.
class SavedValues {
public:
    SavedValues() : base_(arg_stack.top), count_(MultipleValues.count) {
        // Pushed onto the ArgStack above its current top, so base_ points at the first saved
        // value.
        for (int i = 0; i < count_; ++i) push_arg(MultipleValues.values[i]);
    }
    // Pops everything pushed since construction, whether restore ran or not.
    ~SavedValues() { arg_stack.top = base_; }
    CellRef restore() {
        for (int i = 0; i < count_; ++i) MultipleValues.values[i] = base_[i];
        MultipleValues.count = count_;
        // The first value is the primary result; with none, NIL.
        return count_ > 0 ? base_[0] : NIL;
    }

private:
    CellRef* base_;
    int count_;
};

}  // namespace

long internal_real_time() { return waiting_clock_now(); }
long internal_run_time() { return waiting_clock_now() - waiting_time_ms(); }

CellRef lisp_time() {
    CellRef form = next_arg();
    check_no_more_args();
    long started = internal_run_time();
    eval_form(form);
    long elapsed = internal_run_time() - started;
    // Taken right after the evaluation, before the report can overwrite MultipleValues.
    SavedValues values;
    char text[80];
    // Milliseconds shown as seconds with two decimals: 1234 ms prints 1.23.
    std::snprintf(text, sizeof text, "The evaluation took %.2f seconds.\n", static_cast<double>(elapsed) / 1000);
    trace_output_text(text);
    flush_console_output();
    return values.restore();
}

CellRef lisp_get_internal_run_time() {
    check_no_more_args();
    return make_integer(static_cast<int32_t>(internal_run_time()));
}

CellRef lisp_get_internal_real_time() {
    check_no_more_args();
    return make_integer(static_cast<int32_t>(internal_real_time()));
}

}  // namespace korva
