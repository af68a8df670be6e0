// Boss 112, the burrowing giant.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss112Behaviours() { return {}; }
