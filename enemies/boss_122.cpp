// Boss 122, the teleporting sorcerer.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss122Behaviours() { return {}; }
