// The name-conflict checks of exporting, using and uninterning, and the one
// place where conflict reports are written.
#pragma once

#include <initializer_list>
#include <string_view>

#include "heap/cell.h"

namespace korva {

// Writes a report through FORMAT on *DEBUG-IO*, the control text taking the
// arguments in order.
void report_name_conflict(std::string_view control, std::initializer_list<CellRef> arguments);

// True when one of the package's shadowing symbols has the symbol's print name.
bool shadows_name_of(CellRef package, CellRef symbol);

// Each reports every conflict it finds and then raises the continuable error
// "name conflicts", checking again when continued, until a pass finds none.
void check_export_conflicts(CellRef symbol, CellRef package);
void check_use_conflicts(CellRef used, CellRef user);
// Not continuable: reports and fails with "name conflict".
void check_unintern_conflicts(CellRef symbol, CellRef package);

}  // namespace korva
