// The display on the headless frame buffer: bar lengths for known values, the
// boss gauge during and after its fill and its link to the boss, the portrait
// strip, the stage-start banner's blink and the pause menu's lives and cursor.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/world/play_fixture.h"
#include "tools/mkdata/hud_images.h"

namespace {

using play_test::PlayFixture;
namespace hud = mkdata::hud;

constexpr int kDown = 208;

class Display : public PlayFixture {
 protected:
  void StartPlaying() {
    StartInStage();
    ReachPlay();
    g_World.ClearObjects();
  }

  bool Shows(int x, int y, std::uint32_t colour) const { return (h_.Pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu); }

  // The status column's cells are 4 pixels high, stacked up from the bottom
  // row; `top` is the first row of the lowest cell.
  int LitCells(int x, int lowestTop, std::uint32_t cell) const {
    int n = 0;
    while (n < 40 && Shows(x, lowestTop - 4 * n + 1, cell)) ++n;
    return n;
  }
};

TEST_F(Display, HealthAndEnergyBarsShowOneCellPerUnit) {
  StartPlaying();
  struct Case {
    int weapon;
    int energy;
    int hp;
    int energyCells;
  };
  const Case cases[] = {
      {1, 1, 28, 1}, {3, 112, 10, 28}, {10, 0, 1, 0}, {2, 50, 3, 13}, {4, 4, 5, 1}, {5, 5, 27, 2},
  };
  for (const Case& c : cases) {
    Player().SelectWeapon(0, c.weapon);
    Player().energy[c.weapon - 1] = c.energy;
    Player().hp[0] = c.hp;
    Player().invulnerable = 1000;  // no stray hit changes the bar
    ASSERT_TRUE(h_.Step());
    EXPECT_EQ(LitCells(25, 27 * 4 + 26, hud::kEnergyCell[c.weapon - 1]), c.energyCells)
        << "weapon " << c.weapon << " energy " << c.energy;
    EXPECT_EQ(LitCells(45, 27 * 4 + 29, hud::kHealthCell), c.hp) << "health " << c.hp;
    if (c.energyCells < 28) {
      EXPECT_TRUE(Shows(25, (27 - c.energyCells) * 4 + 27, hud::kBarWell));
    }
  }
  // Weapon 0: the narrow panel without an energy bar.
  Player().SelectWeapon(0, 0);
  Player().hp[0] = 12;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(LitCells(45, 27 * 4 + 29, hud::kHealthCell), 12);
  EXPECT_TRUE(Shows(34, 5, hud::kPanel));
  EXPECT_FALSE(Shows(25, 27 * 4 + 27, hud::kBarWell));
}

TEST_F(Display, TheBossGaugeFillsThenShowsTheBossHealthShare) {
  StartPlaying();
  std::int16_t bossHp = 280;
  g_World.display.AttachBossGauge(&bossHp);
  EXPECT_EQ(g_World.display.gaugeMaximum, 280);
  bossHp = 140;
  const int lowest = 27 * 4 + 29;
  // During the fill: fill / 4 cells whatever the boss's health.
  g_World.display.gaugeFill = 40;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(LitCells(77, lowest, hud::kGaugeCell), 10);
  EXPECT_TRUE(Shows(77, 5, hud::kGaugeFrame));
  g_World.display.gaugeFill = 112;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(LitCells(77, lowest, hud::kGaugeCell), 14);
  // Health above the attached maximum still fits the frame.
  bossHp = 400;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(LitCells(77, lowest, hud::kGaugeCell), 28);
  EXPECT_TRUE(Shows(77, 20, hud::kGaugeFrame));
  // Detached (a beaten boss): an empty frame.
  g_World.display.AttachBossGauge(nullptr);
  g_World.display.gaugeFill = 112;
  ASSERT_TRUE(h_.Step());
  EXPECT_TRUE(Shows(77, 5, hud::kGaugeFrame));
  EXPECT_EQ(LitCells(77, lowest, hud::kGaugeCell), 0);
  g_World.display.HideBossGauge();
  ASSERT_TRUE(h_.Step());
  EXPECT_FALSE(Shows(77, 5, hud::kGaugeFrame));
}

TEST_F(Display, ThePortraitShowsTheCharacterWithItsWeapon) {
  StartPlaying();
  struct Case {
    int character, weapon;
    int portraitCharacter, portrait;
  };
  const Case cases[] = {{0, 0, 0, 0}, {1, 3, 1, 3}, {0, 8, 0, 8}, {0, 9, 0, 9}, {1, 10, 1, 9}, {1, 9, 0, 9}};
  for (const Case& c : cases) {
    Player().SelectWeapon(static_cast<std::int8_t>(c.character), c.weapon);
    ASSERT_TRUE(h_.Step());
    EXPECT_TRUE(Shows(512 + 64, 456, hud::PortraitStripe(c.portraitCharacter, c.portrait)))
        << "character " << c.character << " weapon " << c.weapon;
    EXPECT_TRUE(Shows(512 + 64, 260, hud::kPortraitBody[c.portraitCharacter]));
  }
}

TEST_F(Display, TheStartBannerBlinksFifteenFramesOnAndOffInTheEntryStateOnly) {
  StartAt(8);
  int checked = 0;
  while (g_World.stageState == StageState::Entry && checked < 400) {
    ASSERT_TRUE(h_.Step());
    const int t = g_World.stageStateTimer;
    if (t < 30 || g_World.stageState != StageState::Entry) continue;  // past the screen's fade-in
    const bool expected = t < 120 && t % 30 < 15;
    EXPECT_EQ(Shows(148, 220, hud::kBanner[0]), expected) << "t " << t;
    ++checked;
  }
  EXPECT_GT(checked, 110);
  ASSERT_TRUE(h_.Step());
  EXPECT_FALSE(Shows(148, 220, hud::kBanner[0]));

  // After a death the other banner is shown.
  g_World.SetState(StageState::Entry);
  g_World.retryBanner = 1;
  ASSERT_TRUE(h_.Step());
  EXPECT_TRUE(Shows(148, 220, hud::kBanner[1]));
}

TEST_F(Display, TheMenuSpacesLivesByTheirNumberAndRestartsTheCursorBlinkOnAMove) {
  StartPlaying();
  Player().lives = 7;
  Player().hp[0] = 10;
  h_.PressKey(play_test::kKeyA);
  ASSERT_TRUE(h_.Step());
  ASSERT_EQ(g_World.stageState, StageState::Menu);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(Shows(408 - 24 * i + 16, 440, hud::kLifeIcon)) << i;
  EXPECT_FALSE(Shows(408 - 24 * 7 + 16, 440, hud::kLifeIcon));
  EXPECT_TRUE(Shows(65, 82, hud::kMenuFrame));  // the cursor on row 0, shown at once
  EXPECT_TRUE(Shows(112 + 4 * 9 + 1, 130, hud::kMenuBar[0]));
  EXPECT_FALSE(Shows(112 + 4 * 10 + 1, 130, hud::kMenuBar[0]));

  Player().lives = 5;
  ASSERT_TRUE(h_.Step(13));  // the 15th menu frame: the cursor blinks off
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Shows(408 - 32 * i + 16, 440, hud::kLifeIcon)) << i;
  EXPECT_FALSE(Shows(408 - 32 * 5 + 16, 440, hud::kLifeIcon));
  EXPECT_TRUE(Shows(65, 82, hud::kMenuFrame));
  ASSERT_TRUE(h_.Step());
  EXPECT_FALSE(Shows(65, 82, hud::kMenuFrame));
  EXPECT_TRUE(Shows(65, 82, hud::kMenuPanel));

  // Down (no weapons owned) goes to the stock row: its lit slot shows at once.
  h_.PressKey(kDown);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().menuRow, 10);
  EXPECT_TRUE(Shows(83, 436, mkdata::Rgb(250, 250, 250)));
}

}  // namespace
