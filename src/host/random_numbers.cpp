/*
 * Keeps the state of a pseudo-random generator in a struct tagged with the random_state symbol,
 * whose slot 1 holds the current seed as a fixnum. RANDOM steps the seed with next_random_seed,
 * stores the result back, and maps it below the limit. MAKE-RANDOM-STATE builds a fresh struct
 * from the current state, from a given seed, or from the clock. Without an explicit state, both
 * use the one held in slot 0 of random_state_var.
 */
#include "host/random_numbers.h"

#include <ctime>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"

namespace korva {

namespace {

constexpr int32_t Modulus = 2147483647;
constexpr int32_t Multiplier = 16807;
// Schrage's method needs Remainder < Quotient, which these values satisfy.
constexpr int32_t Quotient = 127773;  // Modulus / Multiplier
constexpr int32_t Remainder = 2836;   // Modulus % Multiplier

bool is_random_state(CellRef x) {
    return type_of_cell(x) == Struct && slot_count(x) >= 2 && slot(x, 0) == sym::random_state &&
           type_of_cell(slot(x, 1)) == Fixnum;
}

CellRef checked_random_state(CellRef x) {
    if (!is_random_state(x)) bad_argument_type(x);
    return x;
}

CellRef new_random_state(int32_t seed) {
    Protected data(make_integer(seed));
    // A struct with one data slot: slot 0 holds the tag and slot 1 the seed.
    CellRef state = new_struct(sym::random_state, 1);
    set_slot(state, 1, data);
    return state;
}

int32_t seed_of(CellRef state) { return fixnum_value(slot(state, 1)); }

// Milliseconds of the wall clock: a different seed on every run.
int32_t clock_seed() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    int64_t ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    // Masked to 31 bits, so the seed is never negative.
    return static_cast<int32_t>(ms & 0x7FFFFFFF);
}

CellRef random_below(CellRef limit, int32_t output) {
    // A float limit uses the low 24 bits as a fraction in [0, 1), so the result stays below the
    // limit.
    if (type_of_cell(limit) == Fixnum) return make_integer(output % fixnum_value(limit));
    return make_flonum(static_cast<double>(output & 16777215) / 16777216.0 * flonum_value(limit));
}

}  // namespace

int32_t next_random_seed(int32_t seed) {
    // Zero would map to itself on every step, so it is treated as 1.
    if (seed == 0) seed = 1;
    int32_t hi = seed / Quotient;
    int32_t lo = seed - hi * Quotient;
    // Seed 1 gives hi 0, lo 1, so t is 16807.
    int32_t t = Multiplier * lo - Remainder * hi;
    if (t < 0) t += Modulus;
    return t;
}

CellRef lisp_random() {
    Protected limit(next_arg());
    CellType type = type_of_cell(limit);
    if (type != Fixnum && type != Flonum) bad_argument_type(limit);
    // The negated test also rejects a NaN limit.
    if (type == Fixnum ? fixnum_value(limit) <= 0 : !(flonum_value(limit) > 0.0))
        error_with_arg("range error", limit);
    Protected state(checked_random_state(more_args() ? next_arg() : slot(sym::random_state_var, 0)));
    check_no_more_args();
    int32_t output = next_random_seed(seed_of(state));
    // The state advances before the value is returned, so the next call continues from here.
    set_slot(state, 1, make_integer(output));
    return random_below(limit, output);
}

CellRef lisp_make_random_state() {
    // With no argument or NIL, the new state copies the current one's seed, so both then give the
    // same sequence; T seeds from the clock, and :DATA n uses n.
    if (!more_args()) return new_random_state(seed_of(checked_random_state(slot(sym::random_state_var, 0))));
    CellRef given = next_arg();
    if (given == sym::key_data) {
        CellRef seed = next_fixnum_arg();
        check_no_more_args();
        return new_random_state(fixnum_value(seed));
    }
    check_no_more_args();
    if (given == NIL) return new_random_state(seed_of(checked_random_state(slot(sym::random_state_var, 0))));
    if (given == sym::t) return new_random_state(clock_seed());
    return new_random_state(seed_of(checked_random_state(given)));
}

}  // namespace korva
