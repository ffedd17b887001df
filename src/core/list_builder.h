// Building fresh lists from native code, every part protected meanwhile.
#pragma once

#include "core/protect_stack.h"
#include "heap/cell.h"
#include "heap/constructors.h"

namespace korva {

// Appends to a list kept in a protected head/tail pair.
class ListBuilder {
public:
    ListBuilder() : guard_(head_, tail_) {}
    void add(CellRef item) {
        CellRef cell = make_cons(item, NIL);
        if (head_ == NIL)
            head_ = cell;
        else
            set_cdr(tail_, cell);
        tail_ = cell;
    }
    CellRef list() const { return head_; }

private:
    CellRef head_ = NIL, tail_ = NIL;
    ProtectGuard guard_;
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
