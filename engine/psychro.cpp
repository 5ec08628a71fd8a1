#include "engine/psychro.h"
