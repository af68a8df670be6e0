#pragma once
// The eight ordinary stages of the demo game played by the pilot, each from
// its intro to the item-get screen: walked, jumped and climbed, with the
// boss's hit points lowered once its gauge is attached (so the fight stays
// short) and the clear item taken. Shared by the per-stage tests and the
// whole game's run from the title.
#include "tests/playthrough/pilot.h"

namespace playthrough {

inline constexpr int kOrdinaryStages = 8;

// The five screens every stage but the boss rush opens with, the gap in
// their end wall and the ladder up into screen row 0, where restart point 3
// stands. Starts in play on the first screen.
bool WalkPrologueAndClimb(Pilot& p);

// The boss type that waits at the end of ordinary stage `stage` (0-7).
int OrdinaryStageBoss(int stage);

// Plays ordinary stage `stage` (0-7) from its intro (or the drop-in) until
// the item-get screen has come.
bool PlayOrdinaryStage(Pilot& p, int stage);

// Stage 0 as a player without help plays it: nothing placed, the boss at
// its full strength, the player's health left to him (set the pilot fair).
bool PlayStage0Fairly(Pilot& p);

// From the item-get screen through the password it shows to stage select.
bool LeaveItemGetForStageSelect(Pilot& p);

}  // namespace playthrough
