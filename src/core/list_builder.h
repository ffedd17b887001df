// A list built at its end, one element or one whole list at a time; the head
// and the last cons stay protected.
#pragma once

#include "core/protect_stack.h"
#include "heap/cell.h"
#include "heap/constructors.h"

namespace korva {

class ListBuilder {
public:
    void add(CellRef value) {
        CellRef cell = make_cons(value, NIL);
        finish(cell);
        tail_ = cell;
    }
    // Makes `rest` (not copied) the rest of the list.
    void finish(CellRef rest) {
        if (head_ == NIL)
            head_ = rest;
        else
            set_cdr(tail_, rest);
    }
    // The same, and what is added later goes after `last`, the last cons of `rest`.
    void link(CellRef rest, CellRef last) {
        finish(rest);
        tail_ = last;
    }
    CellRef list() const { return head_; }

private:
    Protected head_, tail_;
};

}  // namespace korva
