// The pause menu's rules on a player of its own: the cursor over the weapon
// rows and the stock, the stock items' refills and the stock kept in order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/objects/player.h"
#include "game/world/merged_input.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"

namespace {

struct Cursor {
  int row;
  int column;
  bool operator==(const Cursor&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cursor& c) {
  return out << "(row " << c.row << ", column " << c.column << ")";
}

class MenuRules : public ::testing::Test {
 protected:
  void SetUp() override {
    p_.input = &input_;
    p_.allowedCharacters = 3;
    p_.character = 0;
    for (auto& e : p_.energy) e = game_rules::kFullEnergy;
  }

  // Owners of weapons 1-8 (-1 none) and of the two specials.
  void Own(std::vector<int> owners, bool special0 = false, bool special1 = false) {
    for (int w = 0; w < 8; ++w) p_.weaponOwner[w] = static_cast<std::int8_t>(owners[static_cast<std::size_t>(w)]);
    p_.specialOwned[0] = special0 ? 0 : -1;
    p_.specialOwned[1] = special1 ? 1 : -1;
  }
  void Put(int row, int column) {
    p_.menuRow = static_cast<std::uint8_t>(row);
    p_.menuColumn = static_cast<std::uint8_t>(column);
  }

  // One menu frame with a press: 'd'own, 'u'p, 'l'eft, 'r'ight, 'a' button
  // 0, 'b' button 1, '-' nothing.
  void Frame(char press = '-') {
    input_ = MergedInput{};
    if (press == 'd') input_.vertical = 1;
    if (press == 'u') input_.vertical = -1;
    if (press == 'l') input_.horizontal = -1;
    if (press == 'r') input_.horizontal = 1;
    if (press == 'a') input_.buttons[kButtonConfirm] = 1;
    if (press == 'b') input_.buttons[kButtonCancel] = 1;
    p_.UpdateMenu();
  }
  std::vector<Cursor> Moves(const std::string& presses) {
    std::vector<Cursor> out;
    for (char c : presses) {
      Frame(c);
      out.push_back({p_.menuRow, p_.menuColumn});
    }
    return out;
  }

  MergedInput input_;
  CPlayer p_;
};

TEST_F(MenuRules, DownStopsOnlyAtTheColumnsOwnWeaponsThenTheStockAndWrapsBack) {
  // Character 0 owns weapons 1 and 5 only.
  Own({0, -1, -1, -1, 0, -1, -1, -1});
  Put(0, 0);
  EXPECT_EQ(Moves("ddd"), (std::vector<Cursor>{{2, 0}, {6, 0}, {10, 0}}));
  // In the stock row the column is the slot; back at row 0 the character
  // column is restored.
  Put(6, 1);
  Own({1, -1, -1, -1, 1, -1, -1, -1});
  EXPECT_EQ(Moves("drrd"), (std::vector<Cursor>{{10, 0}, {10, 1}, {10, 2}, {0, 1}}));
}

TEST_F(MenuRules, UpWrapsToTheStockAndComesBackToTheNearestOwnedRowOrTheSpecial) {
  Own({0, -1, 0, -1, -1, -1, -1, -1}, /*special0=*/true);
  Put(0, 0);
  EXPECT_EQ(Moves("uuuuu"), (std::vector<Cursor>{{10, 0}, {4, 0}, {2, 0}, {1, 0}, {0, 0}}));
  // Without the special, row 1 is passed over.
  Own({0, -1, -1, -1, -1, -1, -1, -1});
  Put(2, 0);
  EXPECT_EQ(Moves("u"), (std::vector<Cursor>{{0, 0}}));
  Put(0, 0);
  EXPECT_EQ(Moves("d"), (std::vector<Cursor>{{2, 0}}));
}

TEST_F(MenuRules, SidewaysJumpsToTheOtherCharactersNearestWeapon) {
  struct Case {
    std::vector<int> owners;
    int row, column;
    char press;
    Cursor expected;
  };
  const Case cases[] = {
      // Equal distance: the press's side wins.
      {{1, -1, 0, -1, 1, -1, -1, -1}, 4, 0, 'r', {6, 1}},
      {{1, -1, 0, -1, 1, -1, -1, -1}, 4, 0, 'l', {2, 1}},
      // The nearer one, whatever the side.
      {{1, -1, -1, 0, -1, -1, -1, 1}, 5, 0, 'r', {2, 1}},
      // Only one side exists.
      {{0, 0, 0, 1, -1, -1, -1, -1}, 2, 0, 'l', {5, 1}},
      // The other character owns nothing: the cursor stays.
      {{0, 0, -1, -1, -1, -1, -1, -1}, 3, 0, 'r', {3, 0}},
      // Row 0 and the stock row wrap their columns.
      {{-1, -1, -1, -1, -1, -1, -1, -1}, 0, 0, 'l', {0, 1}},
      {{-1, -1, -1, -1, -1, -1, -1, -1}, 10, 0, 'l', {10, 3}},
      {{-1, -1, -1, -1, -1, -1, -1, -1}, 10, 3, 'r', {10, 0}},
  };
  for (const Case& c : cases) {
    Own(c.owners);
    Put(c.row, c.column);
    Frame(c.press);
    EXPECT_EQ((Cursor{p_.menuRow, p_.menuColumn}), c.expected) << "from row " << c.row << " column " << c.column;
  }
}

TEST_F(MenuRules, TheSpecialRowSwitchesColumnOnlyWhenBothSpecialsAreOwned) {
  Own({-1, -1, -1, -1, -1, -1, -1, -1}, true, true);
  Put(1, 0);
  Frame('r');
  EXPECT_EQ((Cursor{p_.menuRow, p_.menuColumn}), (Cursor{1, 1}));
  EXPECT_EQ(p_.menuSavedColumn, 1);
  Own({-1, -1, -1, -1, -1, -1, -1, -1}, false, true);
  Put(1, 1);
  Frame('l');
  EXPECT_EQ((Cursor{p_.menuRow, p_.menuColumn}), (Cursor{1, 1}));
}

TEST_F(MenuRules, OneCharacterAloneKeepsItsColumnAndItsOwnRows) {
  p_.allowedCharacters = 2;  // character 1 only
  p_.character = 1;
  Own({1, 0, -1, 1, -1, -1, -1, -1});
  Put(0, 1);
  EXPECT_EQ(Moves("drddru"), (std::vector<Cursor>{{2, 1}, {2, 1}, {5, 1}, {10, 0}, {10, 1}, {5, 1}}));
  EXPECT_EQ(Moves("uud"), (std::vector<Cursor>{{2, 1}, {0, 1}, {2, 1}}));
}

TEST_F(MenuRules, ConfirmingAWeaponRowSelectsItAndReturnsToPlay) {
  Own({-1, -1, 1, -1, -1, -1, -1, -1}, false, true);
  g_World.stageState = StageState::Menu;
  Put(4, 1);  // weapon 3 of character 1
  Frame('a');
  EXPECT_EQ(p_.character, 1);
  EXPECT_EQ(p_.weapon, 3);
  EXPECT_EQ(g_World.stageState, StageState::Play);
  g_World.stageState = StageState::Menu;
  Put(1, 1);  // character 1's special is weapon 10
  Frame('a');
  EXPECT_EQ(p_.weapon, 10);
  Put(0, 0);
  Frame('a');
  EXPECT_EQ(p_.character, 0);
  EXPECT_EQ(p_.weapon, 0);
}

TEST_F(MenuRules, RefillWeaponsStepsEverySixFramesAndRemovesTheItemAfterTheLastStep) {
  p_.energy[0] = 100;
  p_.energy[3] = 110;
  p_.stock[0] = StockItem::HealOne;
  p_.stock[1] = StockItem::RefillWeapons;
  p_.stock[2] = StockItem::RefillAll;
  Put(10, 1);
  Frame('a');
  ASSERT_EQ(p_.menuState, PlayerMenuState::RefillingWeapons);
  std::vector<std::pair<int, int>> steps;
  int frames = 0;
  while (p_.menuState == PlayerMenuState::RefillingWeapons && frames < 100) {
    const int before = p_.energy[0];
    Frame();
    ++frames;
    if (p_.energy[0] != before) steps.emplace_back(p_.energy[0], p_.energy[3]);
  }
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{104, 112}, {108, 112}, {112, 112}}));
  EXPECT_EQ(frames, 13);  // steps in frames 1, 7 and 13
  EXPECT_EQ(p_.menuState, PlayerMenuState::Browse);
  // The used item leaves; the ones after it move up.
  EXPECT_EQ(p_.stock[0], StockItem::HealOne);
  EXPECT_EQ(p_.stock[1], StockItem::RefillAll);
  EXPECT_EQ(p_.stock[2], StockItem::Empty);
  EXPECT_EQ(p_.stock[3], StockItem::Empty);

  // Nothing to fill: the item stays and the menu stays browsing.
  p_.stock[0] = StockItem::RefillWeapons;
  Put(10, 0);
  Frame('a');
  EXPECT_EQ(p_.menuState, PlayerMenuState::Browse);
  EXPECT_EQ(p_.stock[0], StockItem::RefillWeapons);
}

TEST_F(MenuRules, RefillAllFillsHealthOneAndEnergyFourPerStepUntilBothAreFull) {
  p_.hp[1] = 25;
  p_.energy[5] = 90;
  p_.stock[0] = StockItem::RefillAll;
  Put(10, 0);
  Frame('a');
  ASSERT_EQ(p_.menuState, PlayerMenuState::RefillingAll);
  int frames = 0;
  while (p_.menuState == PlayerMenuState::RefillingAll && frames < 100) {
    Frame();
    ++frames;
  }
  // 90 needs 5 steps (94, 98, 102, 106, 110 -> 112 on the sixth), health 3;
  // the sixth step finds everything full.
  EXPECT_EQ(frames, 31);
  EXPECT_EQ(p_.hp[1], 28);
  EXPECT_EQ(p_.energy[5], 112);
  EXPECT_EQ(p_.stock[0], StockItem::Empty);
}

TEST_F(MenuRules, HealOneChoosesATargetAndHealsItOnePointEverySixFrames) {
  p_.hp[0] = 28;
  p_.hp[1] = 26;
  p_.stock[0] = StockItem::HealOne;
  p_.stock[1] = StockItem::RefillAll;
  Put(10, 0);
  Frame('a');
  ASSERT_EQ(p_.menuState, PlayerMenuState::ChooseHealTarget);
  EXPECT_EQ(p_.healTarget, 0);
  // A full target does nothing and keeps the item.
  Frame('a');
  EXPECT_EQ(p_.menuState, PlayerMenuState::ChooseHealTarget);
  Frame('r');
  EXPECT_EQ(p_.healTarget, 1);
  Frame('a');
  ASSERT_EQ(p_.menuState, PlayerMenuState::Healing);
  int frames = 0;
  while (p_.menuState == PlayerMenuState::Healing && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 8);  // points in frames 1 and 7, the item leaves in frame 8
  EXPECT_EQ(p_.hp[1], 28);
  EXPECT_EQ(p_.stock[0], StockItem::RefillAll);
  EXPECT_EQ(p_.stock[1], StockItem::Empty);

  // Cancel with button 1; a target of a character not allowed is skipped.
  p_.stock[0] = StockItem::HealOne;
  p_.allowedCharacters = 1;
  Put(10, 0);
  Frame('a');
  Frame('r');
  EXPECT_EQ(p_.healTarget, 0);
  Frame('b');
  EXPECT_EQ(p_.menuState, PlayerMenuState::Browse);
  EXPECT_EQ(p_.stock[0], StockItem::HealOne);
}

TEST(StockItems, GoIntoTheFirstEmptySlotAndOnlyKindsOneToThree) {
  CPlayer p;
  p.AddStockItem(2);
  p.AddStockItem(0);
  p.AddStockItem(4);
  p.AddStockItem(-1);
  p.AddStockItem(3);
  p.AddStockItem(1);
  p.AddStockItem(1);
  p.AddStockItem(2);  // a full stock takes nothing more
  EXPECT_EQ(p.stock[0], 2);
  EXPECT_EQ(p.stock[1], 3);
  EXPECT_EQ(p.stock[2], 1);
  EXPECT_EQ(p.stock[3], 1);
}

}  // namespace
