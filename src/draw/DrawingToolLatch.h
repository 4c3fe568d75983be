// The drawing latch that the canvas drawers read belongs to the tool modes.
#pragma once

#include "shell/ToolModes.h"
