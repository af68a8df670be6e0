/*
 * Checks the stage intro scene and the music of the stage scene through PlayFixture's StartAt,
 * harness steps and log counts. RunIntro steps frames until the framework's next scene is no
 * longer StageIntro, with a cap of 500 updates. On each update it records the first update at
 * which the intro's preview figure shows each of animations 0 to 3.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/sound/bgm_player.h"
#include "game/app/stage_intro_scene.h"
#include "game/objects/enemy.h"
#include "tests/game/world/play_fixture.h"

namespace {

using play_test::PlayFixture;

class StageScreens : public PlayFixture {
 protected:
  // This yields null whenever the current scene is not the intro, and RunIntro treats that as
  // failure (-1).
  CStageIntroScene* Intro() { return dynamic_cast<CStageIntroScene*>(g_Framework.Scene()); }
  // Runs the intro's updates one by one, recording when the figure reaches
  // each animation; returns the number of updates run.
  int RunIntro(int animationReached[4]) {
    // The first screen's first frame runs no update.
    if (!h_.Step()) return -1;
    int updates = 0;
    // The cap of 500 stops a runaway intro; a normal run ends at 362.
    while (g_Framework.NextScene() == SceneId::StageIntro && updates < 500) {
      if (!h_.Step()) return -1;
      ++updates;
      CStageIntroScene* intro = Intro();
      if (!intro) return -1;
      const int a = intro->previewFigure->animation;
      // Entries start negative, so only the first update that reaches each animation is kept;
      // callers preset entry 0 to 0.
      if (a >= 0 && a < 4 && animationReached[a] < 0) animationReached[a] = updates;
    }
    return updates;
  }
};

TEST_F(StageScreens, TheIntroRunsItsScriptAndHandsOverAfter362Updates) {
  StartAt(2);
  ASSERT_NE(Intro(), nullptr);
  EXPECT_EQ(Intro()->previewFigure->y, 160.0f);
  EXPECT_EQ(Intro()->previewFigure->pattern, &g_World.enemyBanks[1].patterns[3]);
  EXPECT_FALSE(Intro()->pictureImage.IsNull());
  int reached[4] = {0, -1, -1, -1};
  const int updates = RunIntro(reached);
  EXPECT_EQ(updates, 362);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Stage);
  // Drops 110 pixels in 11 frames, lands (a 7-frame cell), waits 62 frames,
  // plays its second cell, then writes a letter a frame.
  EXPECT_EQ(Intro()->previewFigure->y, 270.0f);
  // These numbers add up: 18 = 11 falling frames + 7 landing frames, 80 = 18 + 62 frames of
  // waiting, and 87 = 80 + the 7-frame second cell.
  EXPECT_EQ(reached[1], 18);
  EXPECT_EQ(reached[2], 80);
  EXPECT_EQ(reached[3], 87);
  // One letter per update after update 87 gives 362 - 87 = 275 letters.
  EXPECT_EQ(Intro()->letterCount, 362 - 87);
  EXPECT_EQ(Intro()->frameCounter, 362);
  EXPECT_EQ(CountLog("bgm play data/bgm/eye.ogg"), 1);

  // The stage screen starts the stage's own music.
  ASSERT_TRUE(StepUntil([] { return g_Framework.CurrentSceneId() == SceneId::Stage; }, 30));
  EXPECT_EQ(CountLog("bgm play data/bgm/stage02.ogg"), 1);
  EXPECT_EQ(g_World.stageState, StageState::Entry);
}

// With data/eye removed the picture and letter images load as null, and the script still takes 362
// updates.
TEST_F(StageScreens, MissingIntroImagesDrawNothingAndTheIntroStillEnds) {
  const std::string start = demo_data::MakeTempFolder();
  const std::string program = demo_data::MakeTempFolder();
  ASSERT_TRUE(demo_data::CopyInto(program, {"data"}));
  std::filesystem::remove_all(program + "/data/eye");
  StartAt(1, start, program);
  ASSERT_NE(Intro(), nullptr);
  EXPECT_TRUE(Intro()->pictureImage.IsNull());
  EXPECT_TRUE(Intro()->letterImage.IsNull());
  int reached[4] = {0, -1, -1, -1};
  EXPECT_EQ(RunIntro(reached), 362);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Stage);
}

// Escape is held after 10 steps, once the intro music is playing, and it must both pick the title
// scene and stop that music.
TEST_F(StageScreens, EscapeDuringTheIntroStopsTheMusicForTheTitle) {
  StartAt(0);
  ASSERT_TRUE(h_.Step(10));
  ASSERT_TRUE(g_BgmPlayer.IsPlaying());
  h_.HoldKey(play_test::kEscape);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  EXPECT_FALSE(g_BgmPlayer.IsPlaying());
}

TEST_F(StageScreens, TheStageScreenPlaysTheStagesTrackExceptForTheEndingsMap) {
  // Stage 13 starts straight in the Stage scene, as stages 8 and up do, and logs its own track
  // once.
  StartAt(13);
  EXPECT_EQ(g_Framework.CurrentSceneId(), SceneId::Stage);
  EXPECT_EQ(CountLog("bgm play data/bgm/stage13.ogg"), 1);
  h_.Stop();
  // Stage 15 also starts in the Stage scene but plays no music at all.
  StartAt(15);
  EXPECT_EQ(g_Framework.CurrentSceneId(), SceneId::Stage);
  EXPECT_EQ(CountLog("bgm play"), 0);
}

}  // namespace
