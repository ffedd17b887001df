// Sending messages: method lookup along the superclass chain and method
// application with the object's variables in scope.
#pragma once

#include "heap/cell.h"

namespace korva {

// Sends the selector to the object, searching the class and its superclasses.
// The method receives the object followed by the unread arguments of the
// running built-in: the argument cursor moves back one entry (the selector's)
// and that entry receives the object.
CellRef send_message(CellRef object, CellRef klass, CellRef selector);

// The printer's hook: sends :PRIN1 with the stream to the object.
void print_object_via_message(CellRef stream, CellRef object);

}  // namespace korva
