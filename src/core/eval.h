// The evaluator: forms to values, calls of built-ins, closures and macros,
// lambda-list binding, the evaluation and application hooks and tracing.
#pragma once

#include "core/registers.h"
#include "heap/cell.h"

namespace korva {

CellRef eval_form(CellRef form);
CellRef eval_form_unhooked(CellRef form);
CellRef eval_cons_form(CellRef form);
// Applies the innermost ArgFrame's function to its n arguments and pops it.
CellRef apply_frame(int n);
int push_evaluated_args(CellRef function, CellRef forms);
int push_quoted_args(CellRef function, CellRef list);
CellRef apply_closure(CellRef closure, int n, CellRef* arguments);
// apply_closure with the parameter frame in front of the given lexical
// environment instead of the captured one (a method adds its object's frame).
CellRef run_closure(CellRef closure, int n, CellRef* arguments, CellRef outer_environment);
CellRef make_closure(CellRef name, CellRef kind, CellRef lambda_list, CellRef body, CellRef lexical_env,
                     CellRef function_env);
void bind_lambda_list(CellRef closure, int n, CellRef* arguments);
bool expand_macro_once(CellRef function, CellRef arguments, CellRef* expansion);
CellRef expand_macros(CellRef form);
// Evaluates the forms of a body in turn; NIL with one value when empty.
CellRef eval_body(CellRef forms);

// Binds a variable: a special binding for special symbols, else a pair in
// the innermost lexical frame ("can't assign/bind to constant" for constants).
void bind_variable(CellRef symbol, CellRef value);
void bind_special(CellRef symbol, CellRef value);

inline CellRef set_one_value(CellRef value) {
    MultipleValues.count = 1;
    MultipleValues.values[0] = value;
    return value;
}

[[noreturn]] void bad_function(CellRef function);

// Polls the keyboard for the break keys; installed by the console.
extern void (*poll_break_keys)();
extern int break_countdown;
// Counts one evaluation (or loop turn) down and polls the break keys every
// 1000 of them.
void poll_break_keys_now();
inline void tick_break_countdown() {
    if (--break_countdown <= 0) [[unlikely]] poll_break_keys_now();
}
extern int trace_depth;

}  // namespace korva
