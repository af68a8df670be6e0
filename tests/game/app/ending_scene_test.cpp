// The ending through the running game: the black start and the fade, the
// logo, the pages rolling to the jump and the caption, the script reaching
// the jump even when the overtaking never happened, and Esc.
#include <gtest/gtest.h>

#include "game/app/ending_scene.h"
#include "tests/game/app/progress_fixture.h"

namespace {

using namespace progress_test;

CEndingScene* ClearLastCastle(ProgressFixture& f) {
  if (!f.started) return nullptr;
  f.ClearStage(11);
  return f.Reach<CEndingScene>(SceneId::Ending);
}

// Steps until the script reaches `step`; returns the updates taken.
int UpdatesUntilStep(ProgressFixture& f, CEndingScene* s, int step, int limit) {
  int n = 0;
  while (s->step != step && n < limit) {
    f.h.Step();
    ++n;
  }
  return n;
}

TEST(EndingScene, StartsOnStage15BlackThenFadesInAndShowsTheLogo) {
  ProgressFixture f;
  CEndingScene* s = ClearLastCastle(f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(g_World.stageNumber, 15);
  EXPECT_FLOAT_EQ(s->leadFigure.vx, -8.0f / 3.0f);
  EXPECT_FLOAT_EQ(s->followFigure.vx, -5.0f / 3.0f);
  EXPECT_FLOAT_EQ(s->followFigure.x, s->leadFigure.x - 2048.0f);
  EXPECT_FLOAT_EQ(s->cameraSpeed, -31.0f / 6.0f);
  // 182 updates of black: the fade starts on the 183rd.
  f.h.Step(182);
  EXPECT_EQ(s->fadeAlpha, 255);
  EXPECT_EQ(f.h.Pixel(320, 240) & 0xFFFFFFu, 0u);
  EXPECT_EQ(f.Count("bgm play data/bgm/end.ogg"), 1);
  f.h.Step();
  EXPECT_EQ(s->fadeAlpha, 253);
  // 126 more steps of two, then the update that starts the logo.
  EXPECT_EQ(UpdatesUntilStep(f, s, 1, 400), 127);
  EXPECT_EQ(s->fadeAlpha, 1);
  EXPECT_EQ(s->scriptTimer, 0);
  // The logo shrinks to its size, then stretches away from 280 updates on.
  f.h.Step(20);
  EXPECT_NEAR(s->logoScaleX, 1.0f, 0.21f);
  EXPECT_EQ(UpdatesUntilStep(f, s, 2, 500), 382);
  EXPECT_FLOAT_EQ(s->logoScaleY, 0.0f);
  EXPECT_GT(s->cameraSpeed, -31.0f / 6.0f);
}

// The pages roll for 3008 updates, then the lead jumps and the caption fades
// in; also when the lead never overtakes the other figure.
void RollToTheJumpAndCaption(bool overtaken) {
  ProgressFixture f(8, Drawing::Off);
  CEndingScene* s = ClearLastCastle(f);
  ASSERT_NE(s, nullptr);
  ASSERT_LT(UpdatesUntilStep(f, s, 2, 1000), 1000);
  if (!overtaken) s->followFigure.x -= 100000.0f;
  // The update that started step 2 rolled the pages once.
  EXPECT_FLOAT_EQ(s->pageScroll, 479.0f);
  EXPECT_EQ(UpdatesUntilStep(f, s, 7, 4000), 3007) << overtaken;
  EXPECT_FLOAT_EQ(s->pageScroll, CEndingScene::kPagesRolled);
  EXPECT_FLOAT_EQ(s->cameraSpeed, 0.0f);
  EXPECT_FLOAT_EQ(s->leadFigure.vx, 0.0f);
  EXPECT_FLOAT_EQ(s->leadFigure.vy, -10.0f);
  EXPECT_EQ(s->followFigure.vx == 0.0f, overtaken);
  const float top = s->leadFigure.y;
  // Twenty rising updates, then the update that rests at the top.
  EXPECT_EQ(UpdatesUntilStep(f, s, 8, 100), 21);
  EXPECT_FLOAT_EQ(s->leadFigure.y, top - 105.0f);
  f.h.Step(181);
  EXPECT_EQ(s->captionAlpha, 0);
  f.h.Step();
  EXPECT_EQ(s->captionAlpha, 5);
  f.h.Step(60);
  EXPECT_EQ(s->captionAlpha, 255);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Ending);
}

TEST(EndingScene, ThePagesRollFor3008UpdatesThenTheLeadJumpsAndTheCaptionFadesIn) { RollToTheJumpAndCaption(true); }

TEST(EndingScene, ThePagesEndTheScriptEvenWhenTheLeadNeverOvertook) { RollToTheJumpAndCaption(false); }

TEST(EndingScene, EscStopsTheMusicAndReturnsToTheTitle) {
  ProgressFixture f;
  CEndingScene* s = ClearLastCastle(f);
  ASSERT_NE(s, nullptr);
  f.h.Step(10);
  f.Press(kEscape);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  EXPECT_GE(f.Count("bgm stop"), 1);
}

}  // namespace
