#include "tests/playthrough/ordinary_stages.h"

namespace playthrough {
namespace {

// The centre x of stage column `col`.
float ColumnX(int col) { return static_cast<float>(col * 32 + 16); }

// Into play once the intro and the drop-in are over.
bool Arrive(Pilot& p) {
  return p.StepUntil([&] { return p.InPlay(); }, 2500) || p.Fail("arriving in play");
}

// Walks right until the scroll into the boss room at screen (sx, sy) is over.
bool WalkIntoBossRoom(Pilot& p, int sx, int sy) {
  if (!p.WalkRight([&] { return p.Map().currentScreenX == sx && p.Map().currentScreenY == sy; }, 4000))
    return p.Fail("walking to the boss room");
  return p.StepUntil([&] { return p.InPlay(); }, 600) || p.Fail("entering the boss room");
}

// The boss of `stage` beaten, its clear item taken and the item-get screen reached.
bool BeatBossAndTakeItem(Pilot& p, int stage, std::int16_t hp = 1) {
  if (!p.BeatBoss(OrdinaryStageBoss(stage), hp, hp < 0 ? 20000 : 4000)) return p.Fail("beating the boss");
  if (!p.TakeItem(11, 2000)) return p.Fail("taking the clear item");
  return p.StepUntil([&] { return p.h_.SceneId() == SceneId::ItemGet; }, 600) || p.Fail("reaching item get");
}

// Stage 0: along row 0 to the shuttle's pit (crossed by placing the player
// beyond it), down to the gate and into boss 101's room.
bool PlayStage0(Pilot& p) {
  if (!p.WalkRight([&] { return p.Player().x >= 3690.0f; }, 3000)) return p.Fail("walking to the shuttle's pit");
  p.Place(ColumnX(7 * 16 + 12), 287.0f);  // beyond the shuttle's pit
  return WalkIntoBossRoom(p, 9, 0) && BeatBossAndTakeItem(p, 0);
}

}  // namespace

// The shuttle is boarded from the pit's left edge while it waits there, and
// left once it has stopped at the far wall; the boss is fought at full
// strength.
bool PlayStage0Fairly(Pilot& p) {
  if (!Arrive(p) || !WalkPrologueAndClimb(p)) return false;
  const float edgeX = static_cast<float>((7 * 16 + 5) * 32) - 14.0f;  // the shuttle's pit starts at column 5
  if (!p.WalkRight([&] { return p.Player().x >= edgeX - 64.0f; }, 3000)) return p.Fail("walking to the shuttle's pit");
  if (!p.WalkTo(edgeX, 300)) return p.Fail("stepping up to the pit");
  CEnemy* shuttle = p.FindEnemy(58);
  if (!shuttle) return p.Fail("finding the shuttle");
  // Boarded as soon as it is back at this side, for the whole of its wait.
  if (!p.StepUntil([&] { return shuttle->phase == 3; }, 600) || !p.StepUntil([&] { return shuttle->phase == 0; }, 600))
    return p.Fail("waiting for the shuttle");
  if (!p.BoardPlatform(*shuttle, 300)) return p.Fail("boarding the shuttle");
  if (!p.StepUntil([&] { return shuttle->phase == 2; }, 600)) return p.Fail("riding the shuttle");
  return WalkIntoBossRoom(p, 9, 0) && BeatBossAndTakeItem(p, 0, -1);
}

namespace {

// Stage 1: the cart's pit is crossed by placing the player beyond it; boss 102.
bool PlayStage1(Pilot& p) {
  if (!p.WalkRight([&] { return p.Player().x >= 3150.0f; }, 3000)) return p.Fail("walking to the cart's pit");
  p.Place(ColumnX(6 * 16 + 12), 351.0f);  // beyond the cart's pit
  return WalkIntoBossRoom(p, 9, 0) && BeatBossAndTakeItem(p, 1);
}

bool PlayStage2(Pilot& p) { return WalkIntoBossRoom(p, 9, 0) && BeatBossAndTakeItem(p, 2); }
bool PlayStage3(Pilot& p) { return WalkIntoBossRoom(p, 9, 0) && BeatBossAndTakeItem(p, 3); }
bool PlayStage4(Pilot& p) { return WalkIntoBossRoom(p, 9, 0) && BeatBossAndTakeItem(p, 4); }
// Stage 5: into the pit of screen (6, 0) and down the shaft four screens
// deep, onto the lift at its foot, which carries the player up to the ledge
// of screen (6, 3) before the gate corridor.
bool PlayStage5(Pilot& p) {
  const float pitX = ColumnX(6 * 16 + 7);  // the middle of the pit, columns 6-8
  if (!p.WalkRight([&] { return p.Player().x >= pitX - 96.0f; }, 3000)) return p.Fail("walking to the shaft");
  if (!p.DropInto(pitX, 4 * 15, 1500)) return p.Fail("dropping down the shaft");
  CEnemy* lift = p.FindEnemy(325);
  if (!lift || !p.BoardPlatform(*lift, 600)) return p.Fail("boarding the lift");
  if (!p.StepUntil([&] { return lift->phase == 2 && p.InPlay(); }, 1500)) return p.Fail("riding the lift");
  return WalkIntoBossRoom(p, 8, 3) && BeatBossAndTakeItem(p, 5);
}
bool PlayStage6(Pilot& p) { return WalkIntoBossRoom(p, 9, 0) && BeatBossAndTakeItem(p, 6); }
bool PlayStage7(Pilot& p) { return WalkIntoBossRoom(p, 8, 0) && BeatBossAndTakeItem(p, 7); }

struct OrdinaryStage {
  int boss;
  bool (*play)(Pilot&);  // from the top of the climb to the item-get screen
};

constexpr OrdinaryStage kStages[kOrdinaryStages] = {
    {101, PlayStage0}, {102, PlayStage1}, {103, PlayStage2}, {104, PlayStage3},
    {105, PlayStage4}, {106, PlayStage5}, {107, PlayStage6}, {108, PlayStage7},
};

}  // namespace

bool WalkPrologueAndClimb(Pilot& p) {
  if (!p.WalkRight([&] { return p.Player().x >= 2400.0f && p.Map().currentScreenX == 4; }, 3000))
    return p.Fail("walking the prologue");
  if (!p.Climb(4 * 16 + 12, 300.0f, 1500)) return p.Fail("climbing into row 0");
  if (p.Map().currentScreenY != 0 || p.Map().restartIndex != 3) return p.Fail("reaching restart point 3");
  return true;
}

int OrdinaryStageBoss(int stage) { return kStages[stage].boss; }

bool PlayOrdinaryStage(Pilot& p, int stage) { return Arrive(p) && WalkPrologueAndClimb(p) && kStages[stage].play(p); }

bool LeaveItemGetForStageSelect(Pilot& p) {
  // The item-get screen hands over to the password by itself; a press leaves that.
  if (!p.StepUntil([&] { return p.h_.SceneId() == SceneId::Password; }, 2000)) return p.Fail("reaching the password");
  return p.PressUntil(SceneId::StageSelect, 1000) || p.Fail("leaving the password");
}

}  // namespace playthrough
