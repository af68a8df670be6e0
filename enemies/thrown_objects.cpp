// Thrown and fired boss objects: 212-216, 220, 223, 244.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> ThrownObjectBehaviours() { return {}; }
