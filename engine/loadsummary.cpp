#include "engine/loadsummary.h"
