// The game-over screen through the running game: its length, its music, its
// picture, and Esc.
#include <gtest/gtest.h>

#include "game/app/game_over_scene.h"
#include "game/app/password_scene.h"
#include "tests/game/app/progress_fixture.h"

namespace {

using namespace progress_test;

// Loses the last life and steps until the game-over screen is current; null when the fixture never
// started.
CGameOverScene* ReachGameOver(ProgressFixture& f) {
  if (!f.started) return nullptr;
  f.LoseLastLife();
  return f.Reach<CGameOverScene>(SceneId::GameOver);
}

TEST(GameOverScene, WithoutInputItLeavesForThePasswordScreenAfterExactly241Updates) {
  ProgressFixture f;
  CGameOverScene* s = ReachGameOver(f);
  ASSERT_NE(s, nullptr);
  // Losing the last life leaves the counter below zero rather than at zero.
  EXPECT_EQ(g_World.player->lives, -1);
  EXPECT_EQ(f.Count("bgm play data/bgm/gameover.ogg"), 1);
  // The screen still asks for itself at update 240, so the switch lands exactly on the 241st
  // update.
  ASSERT_TRUE(f.StepUntil([&] { return s->frameCounter == 240; }, 300));
  EXPECT_EQ(g_Framework.NextScene(), SceneId::GameOver);
  f.h.Step();
  EXPECT_EQ(s->frameCounter, 241);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Password);

  // The music plays on into the password screen, which offers to continue.
  CPasswordScene* pw = f.Reach<CPasswordScene>(SceneId::Password, 100);
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(pw->mode, PasswordMode::Continue);
  // No stop anywhere in the log shows the game-over music carried on into the password screen.
  EXPECT_EQ(f.Count("bgm stop"), 0);
}

TEST(GameOverScene, DrawsTheBackgroundWithTheCaptionFromItsTopLeftCorner) {
  ProgressFixture f;
  CGameOverScene* s = ReachGameOver(f);
  ASSERT_NE(s, nullptr);
  // Waits out the framework's fade so the checked frame is drawn at full brightness.
  ASSERT_TRUE(f.StepUntil([] { return g_Framework.Fade() == 0; }, 60));
  f.h.Step();
  // The caption's cell (512 x 64) spans (72, 160) to (584, 224); the
  // background fills the rest.
  EXPECT_FLOAT_EQ(s->captionSprite.width, 512.0f);
  EXPECT_FLOAT_EQ(s->captionSprite.height, 64.0f);
  bool captionInk = false;
  for (int y = 160; y < 224 && !captionInk; ++y) {
    // The caption's ink must appear somewhere inside its 512 x 64 cell.
    for (int x = 72; x < 584; ++x) captionInk |= f.h.Pixel(x, y) == 0xFFFA3C3Cu;
  }
  EXPECT_TRUE(captionInk);
  // A 7-pixel grid samples the rest of the screen; no caption ink outside the cell means it is
  // drawn once, at that corner.
  for (int y = 0; y < 480; y += 7) {
    for (int x = 0; x < 640; x += 7) {
      const bool inside = x >= 72 && x < 584 && y >= 160 && y < 224;
      if (!inside) {
        ASSERT_NE(f.h.Pixel(x, y), 0xFFFA3C3Cu) << x << "," << y;
      }
    }
  }
}

TEST(GameOverScene, EscStopsTheMusicAndLeadsToTheTitleLeavingTheWorldAsItWas) {
  ProgressFixture f;
  CGameOverScene* s = ReachGameOver(f);
  ASSERT_NE(s, nullptr);
  f.h.Step(10);
  f.h.HoldKey(kEscape);
  f.h.Step();
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  // Stopping the music is the last thing logged.
  EXPECT_EQ(f.Log().back(), "bgm stop");
  // Esc resets nothing: lives and stage stay as the game over left them.
  EXPECT_EQ(g_World.player->lives, -1);
  EXPECT_EQ(g_World.stageNumber, 8);
}

}  // namespace
