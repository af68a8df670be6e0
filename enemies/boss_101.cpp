// Stage boss 101.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss101Behaviours() { return {}; }
