// The system functions of the host interface, for the PrimitiveTable.
#pragma once

#include "dos/coerce.h"
#include "dos/data_area.h"
#include "dos/generic.h"
#include "dos/program_control.h"
#include "dos/random_numbers.h"
#include "dos/system_command.h"
#include "dos/timing.h"
#include "dos/type_names.h"
#include "dos/typep.h"
