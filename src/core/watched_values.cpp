#include "core/watched_values.h"

namespace korva {

uint8_t watched_values = 0;

void refresh_watched_values() {
    uint8_t set = 0;
    // Before the system's symbols exist nothing is watched.
    if (sym::evalhook != NIL && slot(sym::evalhook, 0) != NIL) set |= EvalHookSet;
    if (sym::applyhook != NIL && slot(sym::applyhook, 0) != NIL) set |= ApplyHookSet;
    if (sym::tracelist != NIL && slot(sym::tracelist, 0) != NIL) set |= TraceListSet;
    watched_values = set;
}

}  // namespace korva
