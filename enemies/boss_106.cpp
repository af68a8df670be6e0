// Stage boss 106.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss106Behaviours() { return {}; }
