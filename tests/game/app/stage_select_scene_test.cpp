// The stage-select screen through the running game: arrival from the title,
// the slide-in, the cursor, the locked and unlocked castle, the launch into
// the stage intro with its flashes, and Esc.
#include <gtest/gtest.h>

#include "game/app/stage_select_scene.h"
#include "game/app/title_scene.h"
#include "game/objects/player.h"
#include "game/world/world.h"
#include "tests/game/app/scene_fixture.h"

namespace {

using namespace scene_test;

// From the title's menu into stage select; `prepare` runs on the title just
// before the choice (progress set there survives into stage select).
CStageSelectScene* ReachStageSelect(GameFixture& f, const std::function<void()>& prepare = {}) {
  CTitleScene* t = f.Current<CTitleScene>();
  if (!t) return nullptr;
  for (int i = 0; i < 60 && t->phase != 4; ++i) {
    f.h.PressKey(kConfirm);
    f.h.Step();
  }
  if (prepare) prepare();
  f.h.Step();
  f.h.PressKey(kConfirm);
  f.h.Step();
  if (!f.StepUntil([&] { return f.h.SceneId() == SceneId::StageSelect; }, 200)) return nullptr;
  return f.Current<CStageSelectScene>();
}

// Presses a key in the screen's next update, with a frame between presses.
void Press(GameFixture& f, int key) {
  f.h.Step();
  f.h.PressKey(key);
  f.h.Step();
}

// Runs the slide-in: 24 updates of 20 pixels, and the update that ends it.
void SlideIn(GameFixture& f, CStageSelectScene* s) {
  ASSERT_TRUE(f.StepUntil([&] { return s->phase != 0 && s->phase != 10; }, 200));
}

TEST(StageSelectScene, ArrivalRefillsPlaysItsMusicAndSlidesTheGridIn) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  CStageSelectScene* s = ReachStageSelect(f, [] {
    g_World.player->energy[3] = 10;
    g_World.player->hp[0] = 5;
    g_World.showPassword = 1;
  });
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(g_World.player->energy[3], 112);
  EXPECT_EQ(g_World.player->hp[0], 28);
  EXPECT_EQ(g_World.showPassword, 0);
  EXPECT_EQ(f.Count("bgm play data/bgm/select.ogg"), 1);
  EXPECT_EQ(s->cursorColumn, 1);
  EXPECT_EQ(s->cursorRow, 1);
  EXPECT_EQ(s->chosenStage, -1);

  // 480 pixels at 20 a frame; during the slide the cursor does not move.
  ASSERT_TRUE(f.StepUntil([&] { return s->slideOffset < 480.0f; }, 60));
  EXPECT_FLOAT_EQ(s->slideOffset, 460.0f);
  Press(f, kLeft);
  EXPECT_EQ(s->cursorColumn, 1);
  f.h.Step(21);
  EXPECT_FLOAT_EQ(s->slideOffset, 0.0f);
  EXPECT_EQ(s->phase, 0);
  f.h.Step();
  EXPECT_EQ(s->phase, 1);
  EXPECT_FLOAT_EQ(s->bandScroll, 2.0f * 25.0f);  // 2 pixels in every update
}

TEST(StageSelectScene, TheCursorWrapsOnBothAxesWithTheCursorSound) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  CStageSelectScene* s = ReachStageSelect(f);
  ASSERT_NE(s, nullptr);
  SlideIn(f, s);
  const struct {
    int key, column, row;
  } moves[] = {{kLeft, 0, 1}, {kLeft, 2, 1}, {kRight, 0, 1}, {kUp, 0, 0}, {kUp, 0, 2}, {kDown, 0, 0}};
  for (const auto& m : moves) {
    const int sounds = f.Count("se 2");
    Press(f, m.key);
    EXPECT_EQ(s->cursorColumn, m.column);
    EXPECT_EQ(s->cursorRow, m.row);
    EXPECT_EQ(f.Count("se 2"), sounds + 1);
  }
}

TEST(StageSelectScene, TheGridHoldsTheEightStagesAroundTheCastle) {
  const int expected[3][3] = {{0, 1, 2}, {3, 8, 4}, {5, 6, 7}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(CStageSelectScene::StageAt(c, r), expected[r][c]) << c << "," << r;
}

TEST(StageSelectScene, TheLockedCastleCannotBeChosen) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  CStageSelectScene* s = ReachStageSelect(f);
  ASSERT_NE(s, nullptr);
  SlideIn(f, s);
  const std::size_t before = f.LogSize();
  Press(f, kConfirm);
  Press(f, kMenu);
  EXPECT_EQ(s->phase, 1);
  EXPECT_EQ(s->chosenStage, -1);
  EXPECT_TRUE(f.LogSince(before).empty());  // no sound, music goes on
}

TEST(StageSelectScene, AChoiceFlashesThenStartsTheStageAfter55FramesAndLeadsToItsIntro) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  CStageSelectScene* s = ReachStageSelect(f);
  ASSERT_NE(s, nullptr);
  SlideIn(f, s);
  Press(f, kUp);
  Press(f, kRight);  // cell (2, 0): stage 2
  f.h.Step();
  f.h.PressKey(kConfirm);
  f.h.Step();
  EXPECT_EQ(s->phase, 2);
  EXPECT_EQ(s->chosenStage, 2);
  EXPECT_EQ(s->phaseTimer, 0);
  auto tail = f.LogSince(f.LogSize() - 2);
  EXPECT_EQ(tail[0], "bgm stop");
  EXPECT_EQ(tail[1], "se 10");
  // Three white flashes of 5 frames over the first 30.
  EXPECT_EQ(f.h.Pixel(5, 5), 0xFFFFFFFFu);
  for (int timer = 1; timer <= 35; ++timer) {
    f.h.Step();
    ASSERT_EQ(s->phaseTimer, timer);
    const bool flash = timer < 30 && timer % 10 < 5;
    EXPECT_EQ(f.h.Pixel(5, 5) == 0xFFFFFFFFu, flash) << timer;
  }
  // Input is ignored during the launch.
  Press(f, kLeft);
  EXPECT_EQ(s->cursorColumn, 2);
  ASSERT_TRUE(f.StepUntil([&] { return s->phaseTimer == 55; }, 30));
  EXPECT_EQ(g_World.stageNumber, -1);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::StageSelect);
  f.h.Step();
  EXPECT_EQ(g_World.stageNumber, 2);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::StageIntro);
  ASSERT_TRUE(f.StepUntil([&] { return f.h.SceneId() == SceneId::StageIntro; }, 60));
}

TEST(StageSelectScene, AllEightClearedShowTheCastleAtOnceOrAfterTheUnlockFromItemGet) {
  for (const bool fromItemGet : {false, true}) {
    GameFixture f;
    ASSERT_TRUE(f.started);
    CStageSelectScene* s = ReachStageSelect(f, [&] {
      for (auto& cleared : g_World.clearedStages) cleared = 1;
      g_World.cameFromItemGet = fromItemGet ? 1 : 0;
    });
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clearedCount, 8);
    EXPECT_EQ(g_World.cameFromItemGet, 0);
    EXPECT_EQ(s->castleShown, fromItemGet ? 0 : 1);
    EXPECT_EQ(s->phase, fromItemGet ? 10 : 0);
    SlideIn(f, s);
    if (fromItemGet) {
      ASSERT_EQ(s->phase, 11);
      EXPECT_EQ(s->phaseTimer, 0);
      Press(f, kConfirm);  // nothing can be chosen during the unlock
      EXPECT_EQ(s->chosenStage, -1);
      ASSERT_TRUE(f.StepUntil([&] { return s->phaseTimer == 59; }, 80));
      EXPECT_EQ(s->castleShown, 0);
      f.h.Step();
      EXPECT_EQ(s->phase, 1);
      EXPECT_EQ(s->castleShown, 1);
    }
    Press(f, kConfirm);
    EXPECT_EQ(s->chosenStage, 8);
    ASSERT_TRUE(f.StepUntil([&] { return g_Framework.NextScene() == SceneId::CastleMap; }, 80)) << fromItemGet;
    EXPECT_EQ(g_World.stageNumber, 8);
  }
}

TEST(StageSelectScene, EscStopsTheMusicAndReturnsToTheTitle) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  CStageSelectScene* s = ReachStageSelect(f);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return s->slideOffset < 480.0f; }, 60));  // its updates have begun
  f.h.HoldKey(kEscape);
  f.h.Step();
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  EXPECT_EQ(f.Log().back(), "bgm stop");
  f.h.ReleaseKey(kEscape);
  EXPECT_TRUE(f.StepUntil([&] { return f.h.SceneId() == SceneId::Title; }, 60));
}

}  // namespace
