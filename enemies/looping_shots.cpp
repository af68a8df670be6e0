// Looping and orbiting shots, 203-211.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> LoopingShotBehaviours() { return {}; }
