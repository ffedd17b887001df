// The system functions of the host interface, for the PrimitiveTable.
#pragma once

#include "host/coerce.h"
#include "host/data_area.h"
#include "host/generic.h"
#include "host/program_control.h"
#include "host/random_numbers.h"
#include "host/system_command.h"
#include "host/text_screen.h"
#include "host/timing.h"
#include "host/type_names.h"
#include "host/typep.h"
#include "host/video_mode.h"
