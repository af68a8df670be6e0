// The jointed arm: 240, 241, 243.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> JointedArmBehaviours() { return {}; }
