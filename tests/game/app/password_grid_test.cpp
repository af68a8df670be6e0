// The password grid on its own: the positions, the round trip of every
// progress a game can reach, the two hand-entered forms, and grids that must
// be refused without changing anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <set>

#include "game/objects/player.h"
#include "game/world/password.h"

namespace {

using namespace password;

bool SameProgress(const Progress& a, const Progress& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int Marks(const Grid& g) {
  return static_cast<int>(std::count_if(g.begin(), g.end(), [](auto m) { return m != 0; }));
}

TEST(PasswordGrid, StageAndCountPositionsFillRowsOneToFourForEveryStockCount) {
  for (int n = 0; n <= 4; ++n) {
    std::set<int> cells;
    for (int s = 0; s < kStages; ++s) {
      cells.insert(PositionCell(StagePositionA(s, n)));
      cells.insert(PositionCell(StagePositionB(s, n)));
    }
    for (int bit = 0; bit < 4; ++bit) cells.insert(PositionCell(CountPosition(bit, n)));
    ASSERT_EQ(cells.size(), 20u) << n;
    for (int cell : cells) EXPECT_NE(cell % kRows, 0) << "row 0 holds only the stock count";
  }
  // Position p is the cell (p mod 5, p / 5 + 1).
  EXPECT_EQ(PositionCell(0), CellIndex(0, 1));
  EXPECT_EQ(PositionCell(7), CellIndex(2, 2));
  EXPECT_EQ(PositionCell(19), CellIndex(4, 4));
}

// Every reachable progress: each stage uncleared or cleared by either
// character (owner set exactly for cleared stages), any stock of up to four
// items, the special weapons as the item-get screen grants them. The grid
// gives back the same, with the stock reordered RefillAll, RefillWeapons,
// HealOne.
TEST(PasswordGrid, EveryReachableProgressSurvivesTheRoundTrip) {
  int checked = 0;
  for (int code = 0; code < 6561; ++code) {
    Progress made;
    int owned = 0, second = 0;
    for (int s = 0, rest = code; s < kStages; ++s, rest /= 3) {
      const int state = rest % 3;  // 0 uncleared, 1 cleared by 0, 2 cleared by 1
      made.cleared[s] = state != 0 ? 1 : 0;
      made.weaponOwner[StageWeapon(s) - 1] = static_cast<std::int8_t>(state - 1);
      owned += state != 0 ? 1 : 0;
      second += state == 2 ? 1 : 0;
    }
    if (owned >= 4) made.specialOwned[0] = 0;
    if (second >= 4) made.specialOwned[1] = 1;
    for (int heal = 0; heal <= 4; ++heal) {
      for (int weapons = 0; heal + weapons <= 4; ++weapons) {
        for (int all = 0; heal + weapons + all <= 4; ++all) {
          // Put the stock in the order opposite to the one read back.
          int slot = 0;
          for (int i = 0; i < heal; ++i) made.stock[slot++] = StockItem::HealOne;
          for (int i = 0; i < weapons; ++i) made.stock[slot++] = StockItem::RefillWeapons;
          for (int i = 0; i < all; ++i) made.stock[slot++] = StockItem::RefillAll;
          while (slot < kStockSlots) made.stock[slot++] = StockItem::Empty;

          Progress read;  // a new game's progress, as after the title
          ASSERT_TRUE(ReadGrid(MakeGrid(made), read)) << code << " " << heal << weapons << all;
          Progress expected = made;
          slot = 0;
          for (int i = 0; i < all; ++i) expected.stock[slot++] = StockItem::RefillAll;
          for (int i = 0; i < weapons; ++i) expected.stock[slot++] = StockItem::RefillWeapons;
          for (int i = 0; i < heal; ++i) expected.stock[slot++] = StockItem::HealOne;
          while (slot < kStockSlots) expected.stock[slot++] = StockItem::Empty;
          ASSERT_TRUE(SameProgress(read, expected)) << code << " " << heal << weapons << all;
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 229635);
}

TEST(PasswordGrid, FourOfOneRefillKindTakeTheTwoImpossibleCountPairs) {
  const struct {
    std::uint8_t kind;
    int c2, c3;  // as written
  } cases[] = {{StockItem::RefillAll, 3, 2}, {StockItem::RefillWeapons, 3, 3}};
  for (const auto& k : cases) {
    Progress made;
    for (auto& item : made.stock) item = k.kind;
    const Grid g = MakeGrid(made);
    EXPECT_NE(g[static_cast<std::size_t>(CellIndex(4, 0))], 0);
    auto bit = [&](int b) { return g[static_cast<std::size_t>(PositionCell(CountPosition(b, 4)))] != 0 ? 1 : 0; };
    EXPECT_EQ(bit(0) | bit(1) << 1, k.c2);
    EXPECT_EQ(bit(2) | bit(3) << 1, k.c3);
    Progress read;
    ASSERT_TRUE(ReadGrid(g, read));
    for (auto item : read.stock) EXPECT_EQ(item, k.kind);
  }
}

TEST(PasswordGrid, AllTwentyFiveMarksClearEverythingAndComeBackAsAllTwentyFive) {
  Grid all;
  all.fill(1);
  Progress read;
  ASSERT_TRUE(ReadGrid(all, read));
  for (auto cleared : read.cleared) EXPECT_EQ(cleared, 1);
  EXPECT_EQ(read.allClear, 1);
  EXPECT_EQ(read.specialOwned[0], 0);
  EXPECT_EQ(read.specialOwned[1], -1);
  for (auto owner : read.weaponOwner) EXPECT_EQ(owner, -1);
  EXPECT_EQ(MakeGrid(read), all);
}

// No mark in row 0: every stage by its A mark (cleared by the second
// character) or its B mark (not cleared), nine marks in all, four HealOne.
TEST(PasswordGrid, TheHandEnteredFormWithNineMarksGivesFourHealItems) {
  Grid g{};
  for (int s = 0; s < kStages; ++s) {
    const int p = s < 5 ? StagePositionA(s, 4) : StagePositionB(s, 4);
    g[static_cast<std::size_t>(PositionCell(p))] = 1;
  }
  g[static_cast<std::size_t>(PositionCell(CountPosition(0, 4)))] = 1;
  ASSERT_EQ(Marks(g), 9);
  Progress read;
  ASSERT_TRUE(ReadGrid(g, read));
  for (int s = 0; s < kStages; ++s) {
    EXPECT_EQ(read.cleared[s], s < 5 ? 1 : 0) << s;
    EXPECT_EQ(read.weaponOwner[StageWeapon(s) - 1], s < 5 ? 1 : -1) << s;
  }
  EXPECT_EQ(read.specialOwned[0], 0);
  EXPECT_EQ(read.specialOwned[1], 1);
  for (auto item : read.stock) EXPECT_EQ(item, StockItem::HealOne);
}

TEST(PasswordGrid, GridsWithoutValidProgressAreRefusedAndChangeNothing) {
  // A valid normal-form grid with no stock to start the broken ones from:
  // stage 0 cleared by character 0, the others not cleared.
  Progress base;
  base.cleared[0] = 1;
  base.weaponOwner[0] = 0;
  const Grid valid = MakeGrid(base);
  auto cell = [](int p) { return static_cast<std::size_t>(PositionCell(p)); };

  Grid twoInRowZero = valid;
  twoInRowZero[static_cast<std::size_t>(CellIndex(3, 0))] = 1;
  Grid oddBoth = valid;  // stage 1: both marks
  oddBoth[cell(StagePositionA(1, 0))] = 1;
  Grid evenNeither = valid;  // stage 2: no mark
  evenNeither[cell(StagePositionB(2, 0))] = 0;
  Grid tooManyRefills = valid;  // one RefillWeapons counted with no stock
  tooManyRefills[cell(CountPosition(0, 0))] = 1;
  Grid nIsTwoThreeItems = MakeGrid(Progress{});
  nIsTwoThreeItems.fill(0);
  nIsTwoThreeItems[static_cast<std::size_t>(CellIndex(2, 0))] = 1;
  for (int s = 0; s < kStages; ++s) nIsTwoThreeItems[cell(StagePositionB(s, 2))] = 1;
  nIsTwoThreeItems[cell(CountPosition(0, 2))] = 1;  // c2 = 3, c3 = 1: four items for two slots
  nIsTwoThreeItems[cell(CountPosition(1, 2))] = 1;
  nIsTwoThreeItems[cell(CountPosition(2, 2))] = 1;
  Grid fourAllAtThree = MakeGrid(Progress{});  // the (3, 2) pair means four only when n is 4
  fourAllAtThree.fill(0);
  fourAllAtThree[static_cast<std::size_t>(CellIndex(3, 0))] = 1;
  for (int s = 0; s < kStages; ++s) fourAllAtThree[cell(StagePositionB(s, 3))] = 1;
  fourAllAtThree[cell(CountPosition(0, 3))] = 1;
  fourAllAtThree[cell(CountPosition(1, 3))] = 1;
  fourAllAtThree[cell(CountPosition(3, 3))] = 1;

  // Hand-entered form: eight B marks plus 0, 1 or 2 more.
  Grid handEight{};
  for (int s = 0; s < kStages; ++s) handEight[cell(StagePositionB(s, 4))] = 1;
  Grid handTen = handEight;
  handTen[cell(CountPosition(0, 4))] = 1;
  handTen[cell(CountPosition(1, 4))] = 1;
  Grid handMissingStage = handEight;
  handMissingStage[cell(StagePositionB(6, 4))] = 0;
  handMissingStage[cell(CountPosition(0, 4))] = 1;
  handMissingStage[cell(CountPosition(1, 4))] = 1;

  const struct {
    const char* name;
    Grid grid;
  } refused[] = {
      {"two marks in row 0", twoInRowZero},
      {"odd stage with both marks", oddBoth},
      {"even stage with neither mark", evenNeither},
      {"refills beyond the stock count", tooManyRefills},
      {"four refills for two slots", nIsTwoThreeItems},
      {"the four-RefillAll pair with three items", fourAllAtThree},
      {"hand-entered with eight marks", handEight},
      {"hand-entered with ten marks", handTen},
      {"hand-entered with a stage unmarked", handMissingStage},
      {"empty grid", Grid{}},
      {"24 marks",
       [] {
         Grid g;
         g.fill(1);
         g[12] = 0;
         return g;
       }()},
  };
  Progress progress;
  progress.cleared[5] = 1;
  progress.weaponOwner[StageWeapon(5) - 1] = 1;
  progress.stock[0] = StockItem::RefillAll;
  const Progress before = progress;
  ASSERT_TRUE(ReadGrid(valid, progress));  // the starting grid itself is fine
  progress = before;
  for (const auto& r : refused) {
    EXPECT_FALSE(ReadGrid(r.grid, progress)) << r.name;
    EXPECT_TRUE(SameProgress(progress, before)) << r.name;
  }
}

// A grid read over existing progress keeps what it does not name: owners of
// stages it reads as not cleared, stock slots beyond its count, special
// weapons already owned.
TEST(PasswordGrid, ReadingKeepsWhatTheGridDoesNotName) {
  Progress progress;
  progress.weaponOwner[StageWeapon(3) - 1] = 1;
  progress.specialOwned[1] = 1;
  progress.stock[3] = StockItem::RefillWeapons;
  Progress made;
  made.stock[0] = StockItem::HealOne;
  ASSERT_TRUE(ReadGrid(MakeGrid(made), progress));
  EXPECT_EQ(progress.cleared[3], 0);
  EXPECT_EQ(progress.weaponOwner[StageWeapon(3) - 1], 1);
  EXPECT_EQ(progress.specialOwned[1], 1);
  EXPECT_EQ(progress.stock[0], StockItem::HealOne);
  EXPECT_EQ(progress.stock[3], StockItem::RefillWeapons);
}

TEST(PasswordGrid, StageWeaponsFollowTheItemGetTable) {
  const int expected[] = {1, 5, 6, 2, 3, 7, 4, 8};
  for (int s = 0; s < kStages; ++s) EXPECT_EQ(StageWeapon(s), expected[s]);
  for (int other : {-1, 8, 15, -100}) EXPECT_EQ(StageWeapon(other), 9);
}

}  // namespace
