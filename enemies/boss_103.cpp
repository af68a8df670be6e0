// Stage boss 103.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss103Behaviours() { return {}; }
