// Building fresh lists from native code, every part protected meanwhile.
#pragma once

#include "core/protect_stack.h"
#include "heap/cell.h"
#include "heap/constructors.h"

namespace korva {

// A list built at its end, one element or one whole list at a time; the head
// and the last cons stay protected.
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

// A fresh list of the items (CellRefs or Protected locals).
template <typename... Refs>
CellRef make_list(const Refs&... items) {
    CellRef values[] = {static_cast<CellRef>(items)...};
    ProtectedRange guard(values, sizeof...(items));
    Protected list;
    for (size_t i = sizeof...(items); i-- > 0;) list = make_cons(values[i], list);
    return list;
}

}  // namespace korva
