// Stage boss 107.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss107Behaviours() { return {}; }
