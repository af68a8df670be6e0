// The stray boss 109.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss109Behaviours() { return {}; }
