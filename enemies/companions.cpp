// Companions, satellites and turrets: 217-219, 221, 222, 228, 229.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> CompanionBehaviours() { return {}; }
