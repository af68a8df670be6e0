// The first form of boss 124, type 245.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> FirstFormBehaviours() { return {}; }
