// The classes CLASS and OBJECT of the initial system.
#pragma once

namespace korva {

// Makes CLASS and OBJECT with their built-in methods and binds the constants
// CLASS and OBJECT to them. The current package must be KORVA.
void make_initial_classes();

// Takes the two classes from the constants CLASS and OBJECT again (after a
// workspace image has replaced the heap).
void find_initial_classes();

}  // namespace korva
