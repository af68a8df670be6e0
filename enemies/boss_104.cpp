// Stage boss 104.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss104Behaviours() { return {}; }
