// The title screen through the running game: the opening's timeline, the
// skip to the menu, the menu's rows, the take-off into the next screen, quit,
// and Esc.
#include <gtest/gtest.h>

#include "game/app/title_scene.h"
#include "game/objects/player.h"
#include "game/world/world.h"
#include "tests/game/app/scene_fixture.h"

namespace {

using namespace scene_test;

// The title's updates so far in its first phase (its frame count).
int Updates(const CTitleScene* t) { return static_cast<int>(t->scroll); }

// Skips the opening on the title's next update.
void SkipToMenu(GameFixture& f) {
  CTitleScene* t = f.Current<CTitleScene>();
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 60 && t->phase != 4; ++i) {
    f.h.PressKey(kConfirm);
    f.h.Step();
  }
  ASSERT_EQ(t->phase, 4);
}

TEST(TitleScene, TheOpeningFadesFromUpdate101AndTheStoryStartsAtUpdate121) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  CTitleScene* t = f.Current<CTitleScene>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(g_World.stageNumber, -1);
  const CPlayer& figure = *g_World.player;
  EXPECT_EQ(figure.animation, PlayerAnim::TitleStand);
  EXPECT_FLOAT_EQ(figure.x, 450.0f);
  EXPECT_FLOAT_EQ(figure.y, 380.0f);
  EXPECT_EQ(figure.direction, -1);
  EXPECT_EQ(figure.lives, 2);

  ASSERT_TRUE(f.StepUntil([&] { return Updates(t) == 100; }));
  EXPECT_EQ(t->phase, 0);
  EXPECT_EQ(t->fadeAlpha, 0);
  f.h.Step();
  EXPECT_EQ(t->fadeAlpha, 15);
  f.h.Step(15);
  EXPECT_EQ(t->fadeAlpha, 240);
  f.h.Step();
  EXPECT_EQ(t->fadeAlpha, 255);
  f.h.Step(3);  // update 120
  EXPECT_EQ(t->phase, 0);
  EXPECT_EQ(f.Count("bgm play data/bgm/op.ogg"), 0);
  f.h.Step();  // update 121
  EXPECT_EQ(t->phase, 1);
  EXPECT_FLOAT_EQ(t->scroll, 480.0f);
  EXPECT_EQ(f.Count("bgm play data/bgm/op.ogg"), 1);

  // Phase 1: the picture fades back in, the panorama scrolls at 0.3 and the
  // first story line fades in over 16 frames.
  f.h.Step();
  EXPECT_EQ(t->fadeAlpha, 240);
  EXPECT_NEAR(t->scroll, 479.7f, 1e-3f);
  EXPECT_EQ(t->pageTimer, 1);
  EXPECT_EQ(t->textAlpha, 16);
  f.h.Step(15);
  EXPECT_EQ(t->textAlpha, 255);
  f.h.Step(224);  // pageTimer 240: the last frame of line 0
  EXPECT_EQ(t->page, 0);
  EXPECT_EQ(t->textAlpha, 0);
  f.h.Step();
  EXPECT_EQ(t->page, 1);
  EXPECT_EQ(t->pageTimer, 0);
}

TEST(TitleScene, TheWholeOpeningWithoutInputEndsInTheMenu) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  CTitleScene* t = f.Current<CTitleScene>();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(f.StepUntil([&] { return t->phase == 2; }, 2000));
  // 480 pixels at 0.3 a frame.
  EXPECT_GE(t->page, 6);
  ASSERT_TRUE(f.StepUntil([&] { return t->phase == 3; }, 4000));
  EXPECT_GE(t->page, 9);
  EXPECT_GT(t->scrollSpeed, 0.3f);  // it sped up from line 8 on
  ASSERT_TRUE(f.StepUntil([&] { return t->phase == 4; }, 200));
  EXPECT_FLOAT_EQ(t->scroll, 0.0f);
  EXPECT_EQ(f.Count("bgm play data/bgm/title.ogg"), 0);  // the opening's music goes on
  // The backdrop's clock runs 0 ... 79.
  f.h.Step(79);
  EXPECT_FLOAT_EQ(t->scroll, 79.0f);
  f.h.Step();
  EXPECT_FLOAT_EQ(t->scroll, 0.0f);
}

TEST(TitleScene, ConfirmOnTheFirstUpdateShowsTheMenuWithItsMusic) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  CTitleScene* t = f.Current<CTitleScene>();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->scroll, 0.0f);
  SkipToMenu(f);
  EXPECT_FLOAT_EQ(t->scroll, 1.0f);  // the menu's first frame
  EXPECT_EQ(t->textAlpha, 0);
  EXPECT_EQ(t->fadeAlpha, 0);
  EXPECT_EQ(f.Count("bgm play data/bgm/title.ogg"), 1);
  EXPECT_EQ(f.Count("bgm play data/bgm/op.ogg"), 0);
}

TEST(TitleScene, TheMenuWrapsBothWaysWithTheCursorSound) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  SkipToMenu(f);
  CTitleScene* t = f.Current<CTitleScene>();
  const struct {
    int key, row;
  } moves[] = {{kUp, 3}, {kDown, 0}, {kDown, 1}, {kDown, 2}, {kUp, 1}, {kDown, 2}, {kDown, 3}, {kDown, 0}};
  for (const auto& m : moves) {
    const int sounds = f.Count("se 2");
    f.h.Step(3);
    f.h.PressKey(m.key);
    f.h.Step();
    EXPECT_EQ(t->menuRow, m.row);
    EXPECT_EQ(t->pageTimer, 0);  // the pulse restarts
    EXPECT_EQ(f.Count("se 2"), sounds + 1);
  }
  // Holding a key moves only once.
  f.h.Step();
  f.h.HoldKey(kDown);
  f.h.Step(10);
  f.h.ReleaseKey(kDown);
  EXPECT_EQ(t->menuRow, 1);
}

TEST(TitleScene, StartTakesOffIgnoresInputAndLeadsToStageSelect) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  SkipToMenu(f);
  CTitleScene* t = f.Current<CTitleScene>();
  CPlayer& figure = *g_World.player;
  f.h.Step(2);
  f.h.PressKey(kMenu);  // button 2 confirms as well
  f.h.Step();
  EXPECT_EQ(figure.animation, PlayerAnim::TitleTakeOff);
  EXPECT_EQ(f.Log().back(), "bgm stop");
  f.h.PressKey(kDown);
  f.h.Step();
  EXPECT_EQ(t->menuRow, 0);  // no moving while the figure takes off
  // Five frames of taking off, five of leaving, then up at -16, -32, -48 ...
  // pixels a frame: y 364, 332, 284, 220, 140, 44, -68, -196.
  f.h.Step(8);
  EXPECT_EQ(figure.animation, PlayerAnim::Depart);
  EXPECT_FLOAT_EQ(figure.y, 380.0f);
  f.h.Step();
  EXPECT_FLOAT_EQ(figure.y, 364.0f);
  EXPECT_EQ(f.Count("se 10"), 1);
  f.h.Step();
  EXPECT_FLOAT_EQ(figure.y, 332.0f);
  f.h.Step(5);
  EXPECT_FLOAT_EQ(figure.y, -68.0f);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  f.h.Step();
  EXPECT_FLOAT_EQ(figure.y, -196.0f);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::StageSelect);
  EXPECT_EQ(f.Count("se 10"), 1);
  ASSERT_TRUE(f.StepUntil([&] { return f.h.SceneId() == SceneId::StageSelect; }, 60));
  EXPECT_EQ(figure.animation, PlayerAnim::Stand);  // the title's end puts the figure down
}

TEST(TitleScene, ThePasswordAndKeyConfigurationRowsLeadToTheirScreens) {
  for (const auto& [row, scene] : {std::pair{1, int{SceneId::Password}}, std::pair{2, int{SceneId::KeyConfig}}}) {
    GameFixture f;
    ASSERT_TRUE(f.started);
    SkipToMenu(f);
    CTitleScene* t = f.Current<CTitleScene>();
    // A key pressed in two frames running is one press: leave a frame between.
    for (int i = 0; i < row; ++i) {
      f.h.Step();
      f.h.PressKey(kDown);
      f.h.Step();
    }
    ASSERT_EQ(t->menuRow, row);
    f.h.Step();
    f.h.PressKey(kConfirm);
    f.h.Step();
    EXPECT_TRUE(f.StepUntil([&] { return g_Framework.NextScene() == scene; }, 100)) << row;
  }
}

TEST(TitleScene, QuitEndsTheProgramWhileTheMusicPlays) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  SkipToMenu(f);
  f.h.Step();
  f.h.PressKey(kUp);
  f.h.Step();
  f.h.Step();
  f.h.PressKey(kConfirm);
  f.h.Step();
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Quit);
  EXPECT_EQ(g_World.player->animation, PlayerAnim::TitleStand);  // no take-off
  EXPECT_EQ(f.Count("bgm stop"), 0);
  EXPECT_TRUE(f.StepUntil([&] { return !f.h.Running(); }, 100));
}

TEST(TitleScene, HoldingEscKeepsTheOpeningAtItsStartAndReleasingReplaysIt) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  CTitleScene* t = f.Current<CTitleScene>();
  ASSERT_TRUE(f.StepUntil([&] { return t->phase == 1 && t->pageTimer == 20; }));
  g_World.player->SetAnimation(PlayerAnim::Stand);
  f.h.HoldKey(kEscape);
  for (int i = 0; i < 5; ++i) {
    f.h.Step();
    EXPECT_EQ(t->phase, 0);
    EXPECT_FLOAT_EQ(t->scroll, 0.0f);
    EXPECT_EQ(t->page, 0);
    EXPECT_EQ(t->pageTimer, 0);
    EXPECT_EQ(t->textAlpha, 0);
    EXPECT_FLOAT_EQ(t->scrollSpeed, 0.3f);
  }
  EXPECT_EQ(g_World.player->animation, PlayerAnim::TitleStand);
  EXPECT_EQ(f.Count("bgm stop"), 5);
  EXPECT_EQ(f.h.SceneId(), SceneId::Title);
  f.h.ReleaseKey(kEscape);
  f.h.Step();
  EXPECT_FLOAT_EQ(t->scroll, 1.0f);
  EXPECT_EQ(f.Current<CTitleScene>(), t);  // the same screen: nothing reloaded
}

TEST(TitleScene, ComingBackToTheTitleResetsTheProgress) {
  GameFixture f;
  ASSERT_TRUE(f.started);
  SkipToMenu(f);
  f.h.Step();
  f.h.PressKey(kConfirm);
  f.h.Step();
  ASSERT_TRUE(f.StepUntil([&] { return f.h.SceneId() == SceneId::StageSelect; }, 200));
  g_World.stageNumber = 3;
  g_World.clearedStages[2] = 1;
  g_World.clearedStages[7] = 1;
  g_World.allClear = 1;
  g_World.showPassword = 1;
  g_World.player->lives = 6;
  f.h.HoldKey(kEscape);
  ASSERT_TRUE(f.StepUntil([&] { return f.h.SceneId() == SceneId::Title; }, 100));
  f.h.ReleaseKey(kEscape);
  EXPECT_EQ(g_World.stageNumber, -1);
  for (auto cleared : g_World.clearedStages) EXPECT_EQ(cleared, 0);
  EXPECT_EQ(g_World.allClear, 0);
  EXPECT_EQ(g_World.showPassword, 0);
  EXPECT_EQ(g_World.player->lives, 2);
}

}  // namespace
