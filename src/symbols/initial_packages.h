// The three packages of a new system: KORVA (nicknames LISP, COMMON-LISP,
// CL), KEYWORD, and USER (nicknames COMMON-LISP-USER, CL-USER) using KORVA;
// with *PACKAGE* and NIL homed in and external to KORVA.
#pragma once

namespace korva {

// Builds them from an empty package list and sets the handles of package.h.
// *PACKAGE* is left valued KORVA, so the built-in symbols created next are
// KORVA's externals; start-up sets it to USER at its end.
void create_initial_packages();
// After a workspace restore: finds the handles again by name.
void find_initial_packages();

}  // namespace korva
