#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/app/scene_id.h"
#include "game/app/start_point.h"

namespace {

// TALVENIK_STAGE picks the stage a scripted run starts in.
TEST(StartPoint, TheEnvironmentChoosesTheFirstScreenOrIsRefused) {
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
    SetStartStage(kNoStartStage);
    ::setenv("TALVENIK_STAGE", c.value, 1);
    std::string error;
    EXPECT_EQ(ConfigureStartFromEnvironment(&error), c.ok) << c.value;
    EXPECT_EQ(error.empty(), c.ok) << c.value;
    EXPECT_EQ(StartStageNumber(), c.stage) << c.value;
    EXPECT_EQ(FirstScene(), c.scene) << c.value;
  }
  ::unsetenv("TALVENIK_STAGE");
  SetStartStage(kNoStartStage);
}

}  // namespace
