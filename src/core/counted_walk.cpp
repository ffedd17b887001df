/*
 * Reports a circular list through the argument-less error; ConsCount::step calls it once its count
 * passes the limit.
 */
#include "core/counted_walk.h"

#include "core/errors.h"

namespace korva {

void circular_list() { error_no_arg("circular list"); }

}  // namespace korva
