// Gives the header its meta-object code.
#include "OpenedFiles.h"
