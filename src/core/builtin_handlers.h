// Every subsystem's built-in handlers, for the PrimitiveTable.
#pragma once

#include "core/eval_builtins.h"
#include "core/repl.h"
#include "dos/keyboard.h"
#include "dos/load.h"
#include "dos/system_builtins.h"
#include "dos/transcript.h"
#include "forms/special_forms.h"
#include "heap/memory_builtins.h"
#include "reader/printer.h"
#include "reader/read_macros.h"
#include "reader/reader.h"
#include "streams/format.h"
#include "symbols/package_builtins.h"
#include "symbols/symbol_builtins.h"
