// The pause menu in a running stage: opened with button 2, the cursor moved
// with the keys, a weapon of the other character chosen, a stock item used,
// and play resumed.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/world/play_fixture.h"

namespace {

using play_test::PlayFixture;

constexpr int kDown = 208;
constexpr int kKeyX = 45;  // button 1

class PauseMenu : public PlayFixture {
 protected:
  void SetUp() override {
    StartInStage();
    ReachPlay();
    g_World.ClearObjects();
  }
  int Lines(const std::string& line) const {
    int n = 0;
    for (const auto& l : LogLines()) n += l == line ? 1 : 0;
    return n;
  }
  // Down for one frame, then up for one, so the next press is new.
  void Press(int key) {
    h_.PressKey(key);
    ASSERT_TRUE(h_.Step(2));
  }
};

TEST_F(PauseMenu, ChoosesTheOtherCharactersWeaponAndResumesPlay) {
  Player().weaponOwner[0] = 0;       // weapon 1: character 0
  Player().weaponOwner[2] = 1;       // weapon 3: character 1
  const int closes = Lines("se 9");  // the drop-in's landing plays it too
  Press(play_test::kKeyA);
  ASSERT_EQ(g_World.stageState, StageState::Menu);
  const float x = Player().x, y = Player().y;
  Press(kDown);  // weapon 1 of character 0
  EXPECT_EQ(Player().menuRow, 2);
  Press(play_test::kRight);  // the nearest weapon of character 1
  EXPECT_EQ(Player().menuRow, 4);
  EXPECT_EQ(Player().menuColumn, 1);
  EXPECT_EQ(Lines("se 2"), 2);
  // Nothing else moves while the menu is open.
  ASSERT_TRUE(h_.Step(10));
  EXPECT_EQ(g_World.stageState, StageState::Menu);
  EXPECT_EQ(Player().x, x);
  EXPECT_EQ(Player().y, y);

  Press(play_test::kKeyZ);
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(Player().character, 1);
  EXPECT_EQ(Player().weapon, 3);
  EXPECT_EQ(Player().pattern, &g_World.playerBank.patterns[13]);
  EXPECT_EQ(Lines("se 9"), closes + 1);
}

TEST_F(PauseMenu, AHealItemRefillsTheChosenCharacterInsideTheMenu) {
  Player().stock[0] = StockItem::RefillAll;
  Player().stock[1] = StockItem::HealOne;
  Player().hp[0] = 20;
  Press(play_test::kKeyA);
  Press(kDown);  // straight to the stock row: no weapons owned
  Press(play_test::kRight);
  EXPECT_EQ(Player().menuRow, 10);
  EXPECT_EQ(Player().menuColumn, 1);
  Press(play_test::kKeyZ);
  EXPECT_EQ(Player().menuState, PlayerMenuState::ChooseHealTarget);
  EXPECT_EQ(Lines("se 0"), 1);
  Press(play_test::kKeyZ);
  ASSERT_EQ(Player().menuState, PlayerMenuState::Healing);
  ASSERT_TRUE(StepUntil([&] { return Player().menuState == PlayerMenuState::Browse; }, 100));
  EXPECT_EQ(Player().hp[0], 28);
  EXPECT_EQ(Lines("se 3"), 8);
  EXPECT_EQ(Player().stock[0], StockItem::RefillAll);
  EXPECT_EQ(Player().stock[1], StockItem::Empty);
  EXPECT_EQ(g_World.stageState, StageState::Menu);

  // Button 1 backs out of choosing a target.
  Player().stock[1] = StockItem::HealOne;
  Press(play_test::kKeyZ);
  ASSERT_EQ(Player().menuState, PlayerMenuState::ChooseHealTarget);
  Press(kKeyX);
  EXPECT_EQ(Player().menuState, PlayerMenuState::Browse);
  EXPECT_EQ(Lines("se 1"), 1);
}

}  // namespace
