// Boss 110 and its departure in the flying craft.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss110Behaviours() { return {}; }
