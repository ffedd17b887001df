// The evaluation and application hooks (*EVALHOOK*, *APPLYHOOK*).
#pragma once

#include "heap/cell.h"

namespace korva {

CellRef call_evalhook(CellRef form);
CellRef call_applyhook(CellRef function, CellRef argument_forms);

}  // namespace korva
