/*
 * Checks how TALVENIK_STAGE picks the start stage, both in-process through
 * ConfigureStartFromEnvironment and by running the built game headless with a log file. It also
 * checks the order of scene and music entries in that log, and the exit status when the value is
 * refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/app/scene_id.h"
#include "game/app/start_point.h"
#include "tests/support/build_paths.h"
#include "tests/support/demo_data.h"
#include "tests/support/process.h"

namespace {

// TALVENIK_STAGE picks the stage a scripted run starts in.
TEST(StartPoint, TheEnvironmentChoosesTheFirstScreenOrIsRefused) {
  // Each case gives the environment value, whether it is accepted, and the stage and first scene
  // expected after it: empty means the title, 0 to 7 the intro, and 8 to 15 the stage scene
  // directly.
  struct Case {
    const char* value;
    bool ok;
    int stage;
    int scene;
  } cases[] = {
      {"", true, kNoStartStage, SceneId::Title},
      {"0", true, 0, SceneId::StageIntro},
      {"7", true, 7, SceneId::StageIntro},
      {"8", true, 8, SceneId::Stage},
      {"15", true, 15, SceneId::Stage},
      {"16", false, kNoStartStage, SceneId::Title},
      {"-1", false, kNoStartStage, SceneId::Title},
      {"3a", false, kNoStartStage, SceneId::Title},
      {"stage", false, kNoStartStage, SceneId::Title},
  };
  for (const Case& c : cases) {
    // The start stage is global, so it is reset before each case; otherwise an accepted value
    // would carry over into a refused case.
    SetStartStage(kNoStartStage);
    ::setenv("TALVENIK_STAGE", c.value, 1);
    std::string error;
    EXPECT_EQ(ConfigureStartFromEnvironment(&error), c.ok) << c.value;
    // An error message is written exactly when the value is refused.
    EXPECT_EQ(error.empty(), c.ok) << c.value;
    EXPECT_EQ(StartStageNumber(), c.stage) << c.value;
    EXPECT_EQ(FirstScene(), c.scene) << c.value;
  }
  ::unsetenv("TALVENIK_STAGE");
  SetStartStage(kNoStartStage);
}

// The scripted-run mode on the demo data reaches play through the intro.
TEST(StartPoint, AScriptedRunStartsInTheChosenStage) {
  const std::string dir = harness::MakeTempDir("talvenik-stage-");
  ASSERT_FALSE(dir.empty());
  const std::string game = build_paths::BinaryDir() + "/talvenik_e";
  // The game runs for 420 frames with stage 4 chosen and writes its log into the temp folder.
  const auto result = harness::RunProcess(game, {},
                                          {{"TALVENIK_HEADLESS", "1"},
                                           {"TALVENIK_STAGE", "4"},
                                           {"TALVENIK_FRAMES", "420"},
                                           {"TALVENIK_LOG", dir + "/run.log"}},
                                          demo_data::Folder());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  const std::string log = harness::ReadTextFile(dir + "/run.log");
  // These are the positions of the intro scene, the intro music, the stage music and the play
  // scene in the log.
  const auto intro = log.find("scene 2"), eye = log.find("bgm play data/bgm/eye.ogg");
  const auto music = log.find("bgm play data/bgm/stage04.ogg"), play = log.find("scene 3");
  ASSERT_NE(intro, std::string::npos) << log;
  ASSERT_NE(eye, std::string::npos) << log;
  ASSERT_NE(music, std::string::npos) << log;
  ASSERT_NE(play, std::string::npos) << log;
  EXPECT_LT(intro, eye);
  // The intro must come before its music, and its music before the stage's track; scene 3 is
  // checked only to be present.
  EXPECT_LT(eye, music);
  EXPECT_EQ(log.find("scene 0"), std::string::npos) << log;

  // An out-of-range stage makes the game exit with status 2 and name the variable in its output.
  const auto refused = harness::RunProcess(game, {}, {{"TALVENIK_HEADLESS", "1"}, {"TALVENIK_STAGE", "99"}});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("TALVENIK_STAGE"), std::string::npos) << refused.output;
}

}  // namespace
