// Stages of the demo game played from their intro by the pilot: each
// ordinary stage to its boss's fall (its hit points lowered by the test so
// the fight stays short), the item-get screen and back to stage select with
// the stage cleared; and the side door of a castle stage.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/playthrough/ordinary_stages.h"
#include "tests/playthrough/pilot.h"

namespace playthrough {
namespace {

class PlayThrough : public Pilot {};

class OrdinaryStagePlayThrough : public Pilot, public ::testing::WithParamInterface<int> {};

// Every ordinary stage: the intro, the stage's music, the boss room's
// scroll and the boss's music, the clear's sound and victory music, the
// item-get screen; then the password and stage select with the stage marked
// cleared and no other.
TEST_P(OrdinaryStagePlayThrough, FromItsIntroToStageSelectWithTheStageCleared) {
  const int stage = GetParam();
  Start(stage);
  ASSERT_TRUE(PlayOrdinaryStage(*this, stage));
  char music[40];
  std::snprintf(music, sizeof music, "bgm play data/bgm/stage%02d.ogg", stage);
  EXPECT_TRUE(InOrder(log_.Lines(), {"scene 2", music, "scene 3", "bgm play data/BGM/boss01.ogg", "se 7",
                                     "bgm play data/bgm/get1.ogg", "scene 4"}));
  ASSERT_TRUE(LeaveItemGetForStageSelect(*this));
  for (int s = 0; s < kOrdinaryStages; ++s) EXPECT_EQ(g_World.clearedStages[s], s == stage ? 1 : 0) << s;
}

INSTANTIATE_TEST_SUITE_P(PlayThrough, OrdinaryStagePlayThrough, ::testing::Range(0, kOrdinaryStages),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Stage" + std::to_string(info.param);
                         });

// Stage 12, a castle stage started in play: the door on the ledge (the
// player is put on it) leads to the stray boss 109, whose item clears the
// stage for the castle map.
TEST_F(PlayThrough, StageTwelveThroughTheSideDoorToTheStrayBoss) {
  Start(12);
  ASSERT_TRUE(StepUntil([&] { return InPlay(); }, 2000));
  ASSERT_TRUE(WalkPrologueAndClimb(*this));
  Place((5 * 16 + 11) * 32.0f, 7 * 32 + 31.0f);  // on the door of pair 1
  ASSERT_TRUE(StepUntil([&] { return InPlay() && Map().currentScreenX == 9 && Map().currentScreenY == 3; }, 600));
  ASSERT_TRUE(BeatBoss(109, 1, 4000));
  ASSERT_TRUE(TakeItem(11, 2000));
  ASSERT_TRUE(StepUntil([&] { return h_.SceneId() == SceneId::CastleMap; }, 600));
  EXPECT_EQ(g_World.stageNumber, 13);
}

}  // namespace
}  // namespace playthrough
