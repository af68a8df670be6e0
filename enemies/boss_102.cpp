// Stage boss 102.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss102Behaviours() { return {}; }
