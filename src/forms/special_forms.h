// The handlers of every special form, for the PrimitiveTable.
#pragma once

#include "forms/assignment.h"
#include "forms/binding.h"
#include "forms/conditionals.h"
#include "forms/definitions.h"
#include "forms/exits.h"
#include "forms/functions.h"
#include "forms/iteration.h"
