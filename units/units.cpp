#include "units/units.h"
