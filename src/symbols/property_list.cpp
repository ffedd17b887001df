#include "symbols/property_list.h"

#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "symbols/symbol.h"

namespace korva {

namespace {

inline bool has_pair(CellRef p) { return consp(p) && consp(cdr(p)); }

// Walks the indicator-value pairs; `stop` sees each pair's first cons and the
// value cons before it (NIL at the front) and ends the walk by returning true.
// A second pointer one pair behind for every two steps meets the first on a
// circular list, which ends the walk as MEMBER's does.
template <typename Stop>
void walk_pairs(CellRef plist, Stop stop) {
    CellRef slow = plist, previous = NIL;
    for (CellRef p = plist; has_pair(p);) {
        if (stop(p, previous)) return;
        previous = cdr(p);
        p = cdr(previous);
        if (!has_pair(p) || stop(p, previous)) return;
        previous = cdr(p);
        p = cdr(previous);
        slow = cdr(cdr(slow));
        if (p == slow) return;
    }
}

}  // namespace

CellRef find_property(CellRef plist, CellRef indicator) {
    CellRef found = NIL;
    walk_pairs(plist, [&](CellRef pair, CellRef) {
        if (car(pair) == indicator) found = cdr(pair);
        return found != NIL;
    });
    return found;
}

CellRef get_property(CellRef symbol, CellRef indicator) {
    CellRef cell = find_property(symbol_plist(symbol), indicator);
    return cell == NIL ? NIL : car(cell);
}

void put_property(CellRef symbol, CellRef value, CellRef indicator) {
    CellRef cell = find_property(symbol_plist(symbol), indicator);
    if (cell != NIL) {
        set_car(cell, value);
        return;
    }
    ProtectGuard guard(symbol, indicator);
    Protected rest(make_cons(value, symbol_plist(symbol)));
    CellRef pair = make_cons(indicator, rest);
    set_slot(symbol, SymbolPlistSlot, pair);
}

void remove_property(CellRef symbol, CellRef indicator) {
    walk_pairs(symbol_plist(symbol), [&](CellRef pair, CellRef previous_value_cell) {
        if (car(pair) != indicator) return false;
        CellRef after = cdr(cdr(pair));
        if (previous_value_cell == NIL)
            set_slot(symbol, SymbolPlistSlot, after);
        else
            set_cdr(previous_value_cell, after);
        return true;
    });
}

}  // namespace korva
