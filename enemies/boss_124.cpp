// Boss 124 and its two phases.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss124Behaviours() { return {}; }
