// Stages of the demo game played from their intro by the pilot: each
// ordinary stage to its boss's fall (its hit points lowered by the test so
// the fight stays short), the item-get screen and back to stage select with
// the stage cleared; and the side door of a castle stage.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "tests/playthrough/ordinary_stages.h"
#include "tests/playthrough/pilot.h"
#include "tests/support/build_paths.h"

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

// The input script of stage 0 that a user can watch (README): recorded from
// this run, and replayed by the next test.
const std::string kStageZeroScript = build_paths::TestDataDir() + "/../../docs/input-scripts/stage0.txt";
constexpr const char* kStageZeroScriptHeader =
    "# Stage 0 of the demo game from its intro to the item-get screen, as the\n"
    "# play-through tests' pilot plays it without help (the boss at full\n"
    "# strength). Recorded with TALVENIK_SEED=1 and TALVENIK_STAGE=0: another\n"
    "# seed or start plays out differently. Watching it: README, scripted runs.\n";
const std::vector<std::string> kStageZeroToItemGet = {
    "scene 2", "bgm play data/bgm/stage00.ogg", "scene 3", "bgm play data/BGM/boss01.ogg", "bgm play data/bgm/get1.ogg",
    "scene 4"};

// Stage 0 can be played without help: nothing placed, the player's health
// his own, the shuttle ridden over its pit and boss 101 beaten at full
// strength. With TALVENIK_RECORD_SCRIPT set, the keys of the run are written
// there as an input script (that is how the committed script is made).
TEST_F(PlayThrough, StageZeroWithoutHelpToTheItemGetScreen) {
  std::string script = kStageZeroScriptHeader;
  SetFair(true);
  RecordInto(&script);
  Start(0);
  ASSERT_TRUE(PlayStage0Fairly(*this));
  EXPECT_TRUE(InOrder(log_.Lines(), kStageZeroToItemGet));
  EXPECT_EQ(g_World.clearedStages[0], 1);
  if (const char* path = std::getenv("TALVENIK_RECORD_SCRIPT"); path && *path) std::ofstream(path) << script;
}

// The committed script, played into the game the way the scripted-run mode
// plays it (from frame 1 of a start in stage 0 with seed 1, as the harness
// starts), plays stage 0 to the item-get screen.
TEST_F(PlayThrough, TheStageZeroInputScriptPlaysToTheItemGetScreen) {
  struct Unload {
    ~Unload() { g_InputScript.Clear(); }
  } unload;
  std::string error;
  ASSERT_TRUE(g_InputScript.Load(kStageZeroScript, &error)) << error;
  SetFair(true);
  Start(0);
  ASSERT_TRUE(StepUntil([&] { return h_.SceneId() == SceneId::ItemGet; }, 8000)) << Where();
  EXPECT_TRUE(InOrder(log_.Lines(), kStageZeroToItemGet));
}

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
