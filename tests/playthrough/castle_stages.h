#pragma once
// The six castle stages of the demo game played by the pilot, one routine
// per stage, and the whole castle from the castle map screen to the ending.
// Each stage routine starts with the stage on screen (its drop-in may still
// run) and returns once its clear sequence has left the stage screen; the
// bosses' hit points are lowered by harness calls once each fight has begun,
// so the fights stay short.
#include "tests/playthrough/pilot.h"

namespace playthrough {

// Stage 8: boss 110 leaves in its flying craft, boss 111 behind the next gate.
bool PlayCastleStage8(Pilot& pilot);
// Stage 9: boss 112, which burrows and bursts out.
bool PlayCastleStage9(Pilot& pilot);
// Stage 10: the boss rush, the eight stage bosses behind the hub's doors, then
// boss 124 and its first form.
bool PlayCastleStage10(Pilot& pilot);
// Stage 11: boss 122 between the gates, then boss 123, whose item ends the game.
bool PlayCastleStage11(Pilot& pilot);
// Stage 12: boss 119 at the end of the stage.
bool PlayCastleStage12(Pilot& pilot);
// Stage 13: boss 120 and its second form 121.
bool PlayCastleStage13(Pilot& pilot);

// From the castle map screen: every castle stage in the order the game gives,
// through the castle map between them, the ending after the last, and Esc
// from the ending back to the title. True once the title is on screen.
bool PlayCastle(Pilot& pilot);

}  // namespace playthrough
