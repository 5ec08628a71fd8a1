#include "units/entry.h"
