// The demo game's stages as the generator describes them: every ordinary
// type stands somewhere, every boss in its room behind a gate or a door, and
// the places the player enters and restarts at have a floor under them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "enemies/behaviour_table.h"
#include "tools/mkdata/stage_kit.h"
#include "tools/mkdata/stages.h"

namespace {

using mkdata::GameStage;
using mkdata::ScreenSpec;
using mkdata::StageSpec;

constexpr int kStages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15};

// The chips of sheet 0 that stop the player.
bool Solid(std::uint8_t chip) {
  return chip == mkdata::kGround || chip == mkdata::kIce || chip == mkdata::kBrick || chip == mkdata::kBlock ||
         chip == mkdata::kStone;
}

struct Tile {
  const ScreenSpec* screen = nullptr;
  int t = 0;
};

Tile At(const StageSpec& s, int col, int row) {
  const auto it = s.screens.find({col / 16, row / 15});
  if (col < 0 || row < 0 || it == s.screens.end()) return {};
  return {&it->second, ScreenSpec::Tile(col % 16, row % 15)};
}

bool SolidAt(const StageSpec& s, int col, int row) {
  const Tile tile = At(s, col, row);
  return tile.screen && Solid(tile.screen->chip[1][tile.t]);
}

// Types placed in the stage's enemy layer, with the stage they are in.
std::map<int, std::set<int>> PlacedTypes() {
  std::map<int, std::set<int>> placed;
  for (int n : kStages) {
    const StageSpec s = GameStage(n);
    for (const auto& [where, screen] : s.screens)
      for (int t = 0; t < 240; ++t)
        if (screen.enemyEntry[t] != 0) placed[100 * screen.enemySet[t] + screen.enemyEntry[t]].insert(n);
  }
  return placed;
}

TEST(DemoStages, EveryOrdinaryTypeWithARoutineIsPlacedOrReleasedByOneThatIs) {
  // Released by a placed type (or, for 0, only ever released: the map's
  // enemy layer cannot name pattern 0), so not placed themselves.
  const std::set<int> released = {0,  11,  18,  19,  20,  26,  28,  32,  39,  49,
                                  55, 300, 301, 302, 321, 333, 335, 337, 348, 350};
  const auto placed = PlacedTypes();
  for (int type = 0; type < 353; ++type) {
    if (type == 64) type = 300;
    if (!FindBehaviour(type) || released.count(type) != 0) continue;
    EXPECT_EQ(placed.count(type), 1u) << "type " << type << " stands in no stage";
  }
}

TEST(DemoStages, EachBossStandsInTheStageThatEndsWithIt) {
  const auto placed = PlacedTypes();
  const std::map<int, std::set<int>> expected = {
      {101, {0, 10}}, {102, {1, 10}}, {103, {2, 10}}, {104, {3, 10}}, {105, {4, 10}}, {106, {5, 10}},
      {107, {6, 10}}, {108, {7, 10}}, {109, {12}},    {110, {8}},     {111, {8}},     {112, {9}},
      {119, {12}},    {120, {13}},    {122, {11}},    {123, {11}},    {124, {10}},
  };
  for (const auto& [boss, stages] : expected) {
    ASSERT_EQ(placed.count(boss), 1u) << boss;
    EXPECT_EQ(placed.at(boss), stages) << boss;
  }
  for (const auto& [type, stages] : placed) {
    if (type > 100 && type < 200) {
      EXPECT_EQ(expected.count(type), 1u) << "boss " << type << " is not expected";
    }
  }
}

// A gate leads right: the screen beyond is another area whose column 1 is
// open at the player's height and floored under his feet, as on this side.
TEST(DemoStages, EveryGateOpensOntoAFloorInTheNextArea) {
  for (int n : kStages) {
    const StageSpec s = GameStage(n);
    for (const auto& [where, screen] : s.screens) {
      for (int t = 0; t < 240; ++t) {
        if (screen.object[t] != mkdata::kGateWithSound) continue;
        const int col = where.first * 16 + t / 15, row = where.second * 15 + t % 15;
        SCOPED_TRACE(testing::Message() << "stage " << n << " gate at " << col << "," << row);
        const auto next = s.screens.find({where.first + 1, where.second});
        ASSERT_NE(next, s.screens.end());
        EXPECT_NE(next->second.area, screen.area);
        EXPECT_TRUE(SolidAt(s, col - 1, row + 1));  // this side's floor
        EXPECT_TRUE(SolidAt(s, col + 2, row + 1));  // the floor the player is put on
        EXPECT_FALSE(SolidAt(s, col + 2, row));
        EXPECT_FALSE(SolidAt(s, col + 2, row - 1));
      }
    }
  }
}

// Restart points, warp points and doors stand in the open on a floor, so a
// player put there lands and a door is walked onto.
TEST(DemoStages, RestartPointsWarpPointsAndDoorsStandOnAFloor) {
  for (int n : kStages) {
    const StageSpec s = GameStage(n);
    for (int i = 0; i < 7; ++i) {
      const auto& p = s.restart[static_cast<std::size_t>(i)];
      const int col = static_cast<int>(p.screenX * 16 + p.column), row = static_cast<int>(p.screenY * 15 + p.row);
      EXPECT_FALSE(SolidAt(s, col, row)) << "stage " << n << " point " << i;
      EXPECT_TRUE(SolidAt(s, col, row + 1)) << "stage " << n << " point " << i;
    }
    for (const auto& [where, screen] : s.screens) {
      for (int t = 0; t < 240; ++t) {
        const int v = screen.object[t];
        if (v < mkdata::kFirstDoor) continue;
        const int col = where.first * 16 + t / 15, row = where.second * 15 + t % 15;
        EXPECT_FALSE(SolidAt(s, col, row)) << "stage " << n << " object " << v;
        EXPECT_TRUE(SolidAt(s, col, row + 1)) << "stage " << n << " object " << v;
      }
    }
  }
}

}  // namespace
