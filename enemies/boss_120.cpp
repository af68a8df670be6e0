// Boss 120, the hovering giant, and its second form 121.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss120Behaviours() { return {}; }
