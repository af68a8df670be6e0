// Boss 123, the walking giant with the jointed arm.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss123Behaviours() { return {}; }
