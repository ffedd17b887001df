/*
 * A symbol's property list is read and edited in place. find_property is the search that
 * get_property and put_property share, and remove_property walks the list itself because it needs
 * the value cell just before the matching pair.
 */
#include "symbols/property_list.h"

#include "core/counted_walk.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "symbols/symbol.h"

namespace korva {

CellRef find_property(CellRef plist, CellRef indicator) {
    ConsCount walk;
    // The walk steps two cells at a time, so a value is never taken for an indicator, and it stops
    // when a lone cell remains. For (a 1 b 2) and b it returns the cell holding 2.
    for (CellRef p = plist; consp(p) && consp(cdr(p)); p = cdr(cdr(p))) {
        walk.step();
        if (car(p) == indicator) return cdr(p);
    }
    return NIL;
}

CellRef get_property(CellRef symbol, CellRef indicator) {
    CellRef cell = find_property(symbol_plist(symbol), indicator);
    return cell == NIL ? NIL : car(cell);
}

void put_property(CellRef symbol, CellRef value, CellRef indicator) {
    CellRef cell = find_property(symbol_plist(symbol), indicator);
    // An existing pair is updated in place and keeps its position.
    if (cell != NIL) {
        set_car(cell, value);
        return;
    }
    ProtectGuard guard(symbol, indicator);
    // The value cons is protected while the indicator cons is allocated.
    Protected rest(make_cons(value, symbol_plist(symbol)));
    CellRef pair = make_cons(indicator, rest);
    set_slot(symbol, SymbolPlistSlot, pair);
}

void remove_property(CellRef symbol, CellRef indicator) {
    CellRef previous_value_cell = NIL;  // the value cell before the pair, NIL at the front
    ConsCount walk;
    for (CellRef p = symbol_plist(symbol); consp(p) && consp(cdr(p)); p = cdr(cdr(p))) {
        walk.step();
        if (car(p) == indicator) {
            CellRef after = cdr(cdr(p));
            // A pair at the front is cut off by rewriting the slot; elsewhere the previous value
            // cell is made to skip it. Only the first matching pair is removed.
            if (previous_value_cell == NIL)
                set_slot(symbol, SymbolPlistSlot, after);
            else
                set_cdr(previous_value_cell, after);
            return;
        }
        // This pair's value cell comes just before the next pair.
        previous_value_cell = cdr(p);
    }
}

}  // namespace korva
