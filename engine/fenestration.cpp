#include "engine/gains.h"
