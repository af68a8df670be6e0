// What the display shows in play, checked against the images it draws: in a
// boss fight the strip right of the play field (x 512-639) shows the
// portrait and nothing of the world drawn on past the field's edge, and the
// pause menu's captions are all in view over its panels, bars and icons.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/screen_picture.h"
#include "tools/mkdata/hud_images.h"

namespace {

namespace hud = mkdata::hud;
using screen_picture::Drawn;
using screen_picture::Image;
using screen_picture::LoadDemoImage;

class DisplayPictures : public enemy_test::EnemyFixture {
 protected:
  DisplayPictures() { draw_ = true; }
};

TEST_F(DisplayPictures, InABossFightTheStripRightOfTheFieldShowsOnlyThePortrait) {
  const Image sheet = LoadDemoImage("data/system/r-tovren00.bmp");
  ASSERT_FALSE(sheet.Empty());
  // A boss walking in across the field's edge with its gauge attached, a
  // figure and bullets beyond the edge, and the next screen's tiles there.
  CEnemy* boss = Spawn(1, 1, ViewX() + 520.0f, ViewY() + 447.0f, -1);
  ASSERT_NE(boss, nullptr);
  EnemyPattern(1, 1).flags |= 128;  // never culled
  boss->hp = 280;
  g_World.display.AttachBossGauge(&boss->hp);
  ASSERT_NE(Spawn(3, 44, ViewX() + 580.0f, ViewY() + 300.0f), nullptr);
  for (int i = 0; i < 6; ++i) {
    g_World.enemyBulletList->Spawn(0, ViewX() + 500.0f + 20.0f * i, ViewY() + 100.0f + 50.0f * i, 0.5f, 0.0f, 2, 0,
                                   nullptr);
  }
  const Drawn portrait{&sheet, 0, 0, 128, 480, 512, 0};
  for (int frame = 0; frame < 8; ++frame) {
    Player().invulnerable = 1000;
    ASSERT_TRUE(h_.Step());
    ASSERT_EQ(g_World.stageState, StageState::Play);
    EXPECT_EQ(screen_picture::Mismatches(h_.Frame(), {512, 0, 640, 480}, std::span(&portrait, 1), nullptr), 0)
        << "frame " << frame;
  }
}

// With every weapon owned, full bars and both characters allowed, each
// caption the menu's images hold (the names heading the two columns, each
// column's health caption) shows in full.
TEST_F(DisplayPictures, ThePauseMenuShowsEveryCaptionInFull) {
  const Image labels = LoadDemoImage("data/system/0002.bmp");
  const Image panels = LoadDemoImage("data/system/0003.bmp");
  ASSERT_FALSE(labels.Empty());
  ASSERT_FALSE(panels.Empty());
  CPlayer& p = Player();
  for (int w = 0; w < 8; ++w) p.weaponOwner[w] = static_cast<std::int8_t>(w % 2);
  p.specialOwned[0] = 0;
  p.specialOwned[1] = 1;
  p.hp[0] = p.hp[1] = 28;
  p.lives = 9;
  h_.PressKey(play_test::kKeyA);
  ASSERT_TRUE(h_.Step());
  ASSERT_EQ(g_World.stageState, StageState::Menu);
  ASSERT_TRUE(h_.Step(20));  // through a blink of the cursor
  const std::vector<Drawn> captions = {
      {&panels, 0, 0, 224, 480, 32, 0},     // column 0 and its heading
      {&panels, 224, 0, 224, 480, 256, 0},  // column 1
      {&labels, 0, 0, 128, 32, 106, 120},   // the health captions
      {&labels, 0, 0, 128, 32, 314, 120},
  };
  for (const Drawn& caption : captions) {
    const screen_picture::Shown shown = screen_picture::ShownPixels(h_.Frame(), caption, hud::kMenuCaption);
    EXPECT_GT(shown.pixels, 20) << "at " << caption.x << ", " << caption.y;
    EXPECT_EQ(shown.hidden, 0) << "at " << caption.x << ", " << caption.y;
  }
}

}  // namespace
