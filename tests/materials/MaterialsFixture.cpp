// Gives the fixture header its meta-object code.
#include "MaterialsFixture.h"
