#include "units/refill.h"
