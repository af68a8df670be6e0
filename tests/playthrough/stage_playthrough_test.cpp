// Stages of the demo game played from their intro to the item-get screen:
// walked, jumped and climbed by the pilot, with the boss fought to its fall
// (its hit points lowered by the test so the fight stays short) and the
// clear item taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/playthrough/pilot.h"

namespace playthrough {
namespace {

// Lines of `lines` that match `wanted` in this order (others may lie between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    if (at < wanted.size() && line == wanted[at]) ++at;
  }
  return at == wanted.size();
}

class PlayThrough : public Pilot {
 protected:
  // The five screens every stage opens with, the gap in their end wall and
  // the ladder up into screen row 0, where restart point 3 stands.
  void WalkPrologueAndClimb() {
    ASSERT_TRUE(WalkRight([&] { return Player().x >= 2400.0f && Map().currentScreenX == 4; }, 3000)) << Where();
    ASSERT_TRUE(Climb(4 * 16 + 12, 300.0f, 1500)) << Where();
    EXPECT_EQ(Map().currentScreenY, 0);
    EXPECT_EQ(Map().restartIndex, 3);
  }

  std::string Where() {
    return "at " + std::to_string(Player().x) + "," + std::to_string(Player().y) + " scene " +
           std::to_string(h_.SceneId()) + " state " + std::to_string(g_World.stageState) + " screen " +
           std::to_string(Map().currentScreenX) + "," + std::to_string(Map().currentScreenY);
  }

  // Presses button 0 now and then until the screen `scene` comes.
  bool PressUntil(int scene, int limit) {
    int frame = 0;
    return StepUntil(
        [&] {
          if (++frame % 30 == 0) h_.PressKey(kJump);
          return h_.SceneId() == scene;
        },
        limit);
  }
};

// Stage 0: over the prologue's pillar, ice and pit, through the gap in the
// end wall, up the ladder into row 0, along to the shuttle's pit (crossed by
// placing the player beyond it), down to the gate and into boss 101's room.
TEST_F(PlayThrough, StageZeroFromItsIntroToTheItemGetScreen) {
  Start(0);
  ASSERT_TRUE(StepUntil([&] { return InPlay(); }, 2000));

  WalkPrologueAndClimb();
  if (HasFatalFailure()) return;

  ASSERT_TRUE(WalkRight([&] { return Player().x >= 3690.0f; }, 3000)) << Where();
  Place((7 * 16 + 12) * 32 + 16.0f, 287.0f);  // beyond the shuttle's pit

  // Through the gate: the scroll puts the player in the boss room.
  ASSERT_TRUE(WalkRight([&] { return Map().currentScreenX == 9; }, 3000)) << Where();
  ASSERT_TRUE(StepUntil([&] { return InPlay(); }, 600));

  ASSERT_TRUE(BeatBoss(101, 1, 4000));
  ASSERT_TRUE(TakeItem(11, 2000));
  ASSERT_TRUE(StepUntil([&] { return h_.SceneId() == SceneId::ItemGet; }, 600));
  EXPECT_TRUE(InOrder(log_.Lines(), {"scene 2", "bgm play data/bgm/stage00.ogg", "scene 3",
                                     "bgm play data/BGM/boss01.ogg", "se 7", "bgm play data/bgm/get1.ogg", "scene 4"}));
  // The item-get screen shows the password, which a press leaves for stage select.
  ASSERT_TRUE(StepUntil([&] { return h_.SceneId() == SceneId::Password; }, 2000));
  ASSERT_TRUE(PressUntil(SceneId::StageSelect, 1000));
  EXPECT_EQ(g_World.clearedStages[0], 1);
}

// Stage 1: the cart's pit is crossed by placing the player beyond it; boss 102.
TEST_F(PlayThrough, StageOneFromItsIntroToTheItemGetScreen) {
  Start(1);
  ASSERT_TRUE(StepUntil([&] { return InPlay(); }, 2000));
  WalkPrologueAndClimb();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WalkRight([&] { return Player().x >= 3150.0f; }, 3000)) << Where();
  Place((6 * 16 + 12) * 32 + 16.0f, 351.0f);  // beyond the cart's pit
  ASSERT_TRUE(WalkRight([&] { return Map().currentScreenX == 9; }, 4000)) << Where();
  ASSERT_TRUE(StepUntil([&] { return InPlay(); }, 600));
  ASSERT_TRUE(BeatBoss(102, 1, 4000));
  ASSERT_TRUE(TakeItem(11, 2000));
  ASSERT_TRUE(StepUntil([&] { return h_.SceneId() == SceneId::ItemGet; }, 600));
  EXPECT_TRUE(InOrder(log_.Lines(), {"scene 2", "bgm play data/bgm/stage01.ogg", "scene 3",
                                     "bgm play data/BGM/boss01.ogg", "se 7", "bgm play data/bgm/get1.ogg", "scene 4"}));
}

// Stage 12, a castle stage started in play: the door on the ledge (the
// player is put on it) leads to the stray boss 109, whose item clears the
// stage for the castle map.
TEST_F(PlayThrough, StageTwelveThroughTheSideDoorToTheStrayBoss) {
  Start(12);
  ASSERT_TRUE(StepUntil([&] { return InPlay(); }, 2000));
  WalkPrologueAndClimb();
  if (HasFatalFailure()) return;
  Place((5 * 16 + 11) * 32.0f, 7 * 32 + 31.0f);  // on the door of pair 1
  ASSERT_TRUE(StepUntil([&] { return InPlay() && Map().currentScreenX == 9 && Map().currentScreenY == 3; }, 600));
  ASSERT_TRUE(BeatBoss(109, 1, 4000));
  ASSERT_TRUE(TakeItem(11, 2000));
  ASSERT_TRUE(StepUntil([&] { return h_.SceneId() == SceneId::CastleMap; }, 600));
  EXPECT_EQ(g_World.stageNumber, 13);
}

}  // namespace
}  // namespace playthrough
