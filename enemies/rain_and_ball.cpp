// Boss objects 200-202: bullet rain and the bouncing ball.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> RainAndBallBehaviours() { return {}; }
