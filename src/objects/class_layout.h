// Classes: OBJECTs whose instance variables (slots 1-8) describe a class, and
// the walks up their superclass chains.
#pragma once

#include "heap/cell.h"
#include "heap/vector_space.h"

namespace korva {

namespace class_slot {
constexpr int Messages = 1;    // ((selector . method) ...), newest first
constexpr int Ivars = 2;       // instance-variable names declared by the class itself
constexpr int Cvars = 3;       // class-variable names
constexpr int Cvals = 4;       // ARRAY of the class variables' values, or NIL
constexpr int Superclass = 5;  // NIL for OBJECT
constexpr int IvarCount = 6;   // FIXNUM: the class's own instance variables
constexpr int IvarTotal = 7;   // FIXNUM: including the inherited ones
constexpr int Pname = 8;       // STRING, or NIL
}  // namespace class_slot

constexpr int ClassVariableCount = 8;

// The classes CLASS and OBJECT of the initial system (collector roots).
extern CellRef class_class;
extern CellRef object_class;

// Methods may assign a class's variables anything: a walk treats only an
// OBJECT with the eight class slots as a class and stops at anything else.
inline bool is_class(CellRef x) { return type_byte(x) == Object && slot_count(x) > class_slot::Pname; }
inline CellRef superclass_of(CellRef k) { return slot(k, class_slot::Superclass); }

[[noreturn]] void bad_instance_variable_count();
// The index of the class's first own instance variable (IVARTOTAL - IVARCNT).
int first_own_index(CellRef k);
// The object's slot that holds instance variable `index`. A method can edit
// a class so that it names a slot its instances lack.
int instance_slot(CellRef object, int index);

// A method can make a superclass chain, or a list in a class, loop. A walk
// passes each node it moves to through a LoopCheck (Brent's cycle detection:
// a loop is found within about twice its length), which reports a loop as
// "circular list" with the class concerned.
class LoopCheck {
public:
    LoopCheck(CellRef culprit, CellRef start) : culprit_(culprit), mark_(start) {}
    void step(CellRef next) {
        if (next == mark_) report();
        if (++steps_ == power_) {
            mark_ = next;
            power_ *= 2;
            steps_ = 0;
        }
    }

private:
    [[noreturn]] void report() const;
    CellRef culprit_;
    CellRef mark_;
    long power_ = 1, steps_ = 0;
};

}  // namespace korva
