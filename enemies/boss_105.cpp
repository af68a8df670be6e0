// Stage boss 105.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss105Behaviours() { return {}; }
