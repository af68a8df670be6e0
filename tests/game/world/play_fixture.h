#pragma once
// A game started headless on the generated demo data, straight into a stage,
// with helpers to step the stage state machine and read the run log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/framework/framework.h"
#include "game/app/scene_id.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tests/support/run_log.h"

namespace play_test {

// Key codes the tests press.
inline constexpr int kEscape = plat::dik::kEscape;
inline constexpr int kEnter = plat::dik::kReturn;
inline constexpr int kLeftAlt = plat::dik::kLeftAlt;
inline constexpr int kRightAlt = plat::dik::kRightAlt;
inline constexpr int kKeyZ = plat::dik::kZ;  // button 0
inline constexpr int kKeyA = plat::dik::kA;  // button 2
inline constexpr int kRight = plat::dik::kRight;
inline constexpr int kLeft = plat::dik::kLeft;

class PlayFixture : public ::testing::Test {
 protected:
  void TearDown() override { h_.Stop(); }

  // Starts in `stage` (through the intro for 0-7) on the demo data, with a
  // run log kept for the sounds and music.
  // `dataFolder` is the start folder (main pack, music pack) and
  // `programFolder` the game's own (loose data); both default to the demo set.
  void StartAt(int stage, const std::string& dataFolder = demo_data::Folder(), std::string programFolder = "") {
    ASSERT_FALSE(dataFolder.empty());
    if (programFolder.empty()) programFolder = dataFolder;
    log_ = harness::RunLog();
    harness::StartOptions options;
    options.logPath = log_.Path();
    options.dataDir = dataFolder;
    options.programDir = programFolder;
    options.stage = stage;
    options.joysticks = joysticks_;
    options.draw = draw_;
    ASSERT_TRUE(h_.Start(options));
  }

  // Starts in a castle stage (straight into the stage screen) and runs until
  // the stage screen updates.
  void StartInStage(int stage = 8) {
    StartAt(stage);
    ASSERT_TRUE(StepUntil([] { return g_World.stageStateTimer > 0 || g_World.stageState != StageState::Entry; }, 60));
  }

  // Steps until `done` holds (checked after each frame); false if it did not
  // within `limit` frames.
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (!h_.Step()) return false;
      if (done()) return true;
    }
    return false;
  }

  // Runs the drop-in until the player stands in Play.
  void ReachPlay() {
    ASSERT_TRUE(StepUntil([] { return g_World.stageState == StageState::Play; }, 400));
  }

  // Lines of the run log so far.
  std::vector<std::string> LogLines() const { return log_.Lines(); }
  // Lines that contain `text`.
  int CountLog(const std::string& text) const { return log_.CountContaining(text); }

  CPlayer& Player() { return *g_World.player; }
  CStageMap& Map() { return *g_World.stageMap; }

  harness::Harness h_;
  harness::RunLog log_;
  int joysticks_ = 0;
  // False for fixtures whose tests never read pixels: frames run unpainted.
  bool draw_ = true;
};

}  // namespace play_test
