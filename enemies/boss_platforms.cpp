// Boss platforms, smoking pieces and the flying craft: 224-227, 230-234, 237.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> BossPlatformBehaviours() { return {}; }
