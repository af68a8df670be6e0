// Boss 111, the hovering phantom.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss111Behaviours() { return {}; }
