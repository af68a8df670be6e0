// Guns and form-changing enemies.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> GunBehaviours() { return {}; }
