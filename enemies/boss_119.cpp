// Boss 119, the gunner walking in from the right.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss119Behaviours() { return {}; }
