/*
 * Checks the stage and chip-table readers against the data generator's encoders. Each test builds
 * a spec with `PatternedScreen` and `OneScreenStage`, encodes it with `mkdata::EncodeStage` or
 * `EncodeU32Table`, and either compares what `CStageData::Parse` or `ParseChipTable` read back or
 * checks that the input is refused. Several tests parse a first stage and then a second into the
 * same `CStageData`. This shows what the second parse carries over: screens are always replaced,
 * while restart points keep the earlier values when the file is too short or a point lies outside
 * the grid.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/stage/chip_tables.h"
#include "game/stage/stage_data.h"
#include "tools/mkdata/stages.h"

namespace {

// A screen whose every field holds a value that tells where it came from.
mkdata::ScreenSpec PatternedScreen(std::uint8_t area) {
  // Each field comes from its own formula over the tile index and layer, so a swapped field or
  // layer shows up as a mismatch. All values stay in range: chips below 64, sheets below 128,
  // enemy entries below 64, sets below 4 and objects below 64.
  mkdata::ScreenSpec s;
  s.area = area;
  for (int layer = 0; layer < 3; ++layer) {
    for (int t = 0; t < 240; ++t) {
      s.chip[layer][t] = static_cast<std::uint8_t>((t + layer) % 64);
      s.sheet[layer][t] = static_cast<std::uint8_t>((t * 3 + layer) % 128);
    }
  }
  for (int t = 0; t < 240; ++t) {
    s.enemyEntry[t] = static_cast<std::uint8_t>(t % 64);
    s.enemySet[t] = static_cast<std::uint8_t>(t % 4);
    s.object[t] = static_cast<std::uint16_t>((t * 7) % 64);
  }
  s.reserved = 0xAB;
  return s;
}

mkdata::StageSpec OneScreenStage(int version) {
  mkdata::StageSpec stage;
  stage.version = version;
  stage.screens[{3, 5}] = PatternedScreen(9);
  // Point i sits on screen (3, 5) at column i + 1 and row i + 2, so point 6 has row 8, which a
  // later test relies on.
  for (std::uint32_t i = 0; i < 7; ++i) stage.restart[i] = {3, 5, i + 1, i + 2};
  return stage;
}

void ExpectSameScreen(const StageScreen& got, const mkdata::ScreenSpec& want) {
  EXPECT_EQ(got.area, want.area);
  EXPECT_EQ(std::memcmp(got.chip, want.chip, sizeof want.chip), 0);
  EXPECT_EQ(std::memcmp(got.sheet, want.sheet, sizeof want.sheet), 0);
  EXPECT_EQ(std::memcmp(got.enemyEntry, want.enemyEntry, sizeof want.enemyEntry), 0);
  EXPECT_EQ(std::memcmp(got.enemySet, want.enemySet, sizeof want.enemySet), 0);
  // Objects are 16-bit, so they are compared tile by tile rather than with `memcmp`.
  for (int t = 0; t < 240; ++t) ASSERT_EQ(got.object[t], want.object[t]) << t;
}

// Counts the occupied cells of the 32 by 32 screen grid.
int ScreenCount(const CStageData& data) {
  int n = 0;
  for (int sx = 0; sx < 32; ++sx)
    for (int sy = 0; sy < 32; ++sy) n += data.grid[sx][sy] != nullptr;
  return n;
}

TEST(StageFile, Version2ReadsBackExactlyWhatTheGeneratorWrote) {
  const auto spec = OneScreenStage(2);
  const auto bytes = mkdata::EncodeStage(spec);
  // The 112 bytes at the end are seven restart points of four 32-bit values each.
  ASSERT_EQ(bytes.size(), 4u + 1023u + 2403u + 112u);
  CStageData data;
  ASSERT_TRUE(data.Parse(bytes));
  EXPECT_EQ(ScreenCount(data), 1);
  ASSERT_NE(data.grid[3][5], nullptr);
  ExpectSameScreen(*data.grid[3][5], spec.screens.at({3, 5}));
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(data.restartScreenX[i], 3u);
    EXPECT_EQ(data.restartScreenY[i], 5u);
    EXPECT_EQ(data.restartCol[i], static_cast<std::uint32_t>(i + 1));
    EXPECT_EQ(data.restartRow[i], static_cast<std::uint32_t>(i + 2));
  }
}

// The first parse, of version 2, sets points 1 to 6 to column i + 1. Version 1 stores only point
// 0, 16 bytes ahead of the grid, so those values must survive the second parse.
TEST(StageFile, Version1ReadsPointZeroBeforeTheGridAndKeepsTheOtherPoints) {
  CStageData data;
  ASSERT_TRUE(data.Parse(mkdata::EncodeStage(OneScreenStage(2))));

  mkdata::StageSpec v1;
  v1.version = 1;
  v1.screens[{0, 0}] = PatternedScreen(1);
  v1.screens[{31, 31}] = PatternedScreen(2);
  v1.restart[0] = {31, 31, 15, 14};
  const auto bytes = mkdata::EncodeStage(v1);
  ASSERT_EQ(bytes.size(), 4u + 16u + 1024u + 2u * 2402u);
  ASSERT_TRUE(data.Parse(bytes));
  // Screen (3, 5) from the first parse is gone.
  EXPECT_EQ(ScreenCount(data), 2);  // the previous screen is gone
  ExpectSameScreen(*data.grid[31][31], v1.screens.at({31, 31}));
  EXPECT_EQ(data.restartScreenX[0], 31u);
  EXPECT_EQ(data.restartScreenY[0], 31u);
  EXPECT_EQ(data.restartCol[0], 15u);
  EXPECT_EQ(data.restartRow[0], 14u);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(data.restartCol[i], static_cast<std::uint32_t>(i + 1)) << i;
}

TEST(StageFile, AFileShorterThanItsVersionLoadsAsAStageWithoutScreens) {
  CStageData data;
  ASSERT_TRUE(data.Parse(mkdata::EncodeStage(OneScreenStage(2))));
  // Inputs of 0, 1 and 3 bytes are shorter than the 4-byte version. They still return true, but
  // clear the grid, and restart row 6 keeps the 8 from the first stage.
  for (std::size_t n : {0u, 1u, 3u}) {
    const std::vector<std::uint8_t> bytes(n, 0xFF);
    ASSERT_TRUE(data.Parse(bytes)) << n;
    EXPECT_EQ(ScreenCount(data), 0);
    EXPECT_EQ(data.restartRow[6], 8u);  // restart points untouched
  }
}

// A value the game cannot index with is dropped on its own; the stage loads.
TEST(StageFile, AnOutOfRangeValueIsDroppedAloneAndTheStageStillLoads) {
  // `change` edits the spec before encoding. `expect` checks the parsed data against the screen
  // the spec ended with.
  struct Case {
    const char* what;
    void (*change)(mkdata::StageSpec&);
    void (*expect)(const CStageData&, const mkdata::ScreenSpec&);
  };
  const Case cases[] = {
      {"sheet 128",
       [](mkdata::StageSpec& s) {
         // A sheet of 128 clears both the sheet and the chip of that one tile, while tile 238
         // keeps its value.
         s.screens.at({3, 5}).sheet[2][239] = 128;
       },
       [](const CStageData& d, const mkdata::ScreenSpec& want) {
         EXPECT_EQ(d.grid[3][5]->sheet[2][239], 0);
         EXPECT_EQ(d.grid[3][5]->chip[2][239], 0);
         EXPECT_EQ(d.grid[3][5]->sheet[2][238], want.sheet[2][238]);
       }},
      {"sheet 255",
       [](mkdata::StageSpec& s) {
         s.screens.at({3, 5}).sheet[0][0] = 255;
       },
       [](const CStageData& d, const mkdata::ScreenSpec&) { EXPECT_EQ(d.grid[3][5]->sheet[0][0], 0); }},
      {"chip 64",
       [](mkdata::StageSpec& s) {
         // A chip of 64 clears the tile's sheet as well.
         s.screens.at({3, 5}).chip[1][17] = 64;
       },
       [](const CStageData& d, const mkdata::ScreenSpec& want) {
         EXPECT_EQ(d.grid[3][5]->chip[1][17], 0);
         EXPECT_EQ(d.grid[3][5]->sheet[1][17], 0);
         EXPECT_EQ(d.grid[3][5]->chip[1][18], want.chip[1][18]);
       }},
      {"enemy entry 64",
       [](mkdata::StageSpec& s) {
         s.screens.at({3, 5}).enemyEntry[5] = 64;
       },
       [](const CStageData& d, const mkdata::ScreenSpec& want) {
         EXPECT_EQ(d.grid[3][5]->enemyEntry[5], 0);
         EXPECT_EQ(d.grid[3][5]->enemyEntry[6], want.enemyEntry[6]);
       }},
      {"enemy set 16 with an enemy",
       [](mkdata::StageSpec& s) {
         // Tile 5 carries enemy entry 5, so set 16 there drops the entry.
         s.screens.at({3, 5}).enemySet[5] = 16;
       },
       [](const CStageData& d, const mkdata::ScreenSpec&) { EXPECT_EQ(d.grid[3][5]->enemyEntry[5], 0); }},
      {"object 64 (warp point 19 and beyond)",
       [](mkdata::StageSpec& s) {
         s.screens.at({3, 5}).object[0] = 64;
       },
       [](const CStageData& d, const mkdata::ScreenSpec& want) {
         EXPECT_EQ(d.grid[3][5]->object[0], 0);
         EXPECT_EQ(d.grid[3][5]->object[1], want.object[1]);
       }},
      {"object 65535",
       [](mkdata::StageSpec& s) {
         s.screens.at({3, 5}).object[239] = 0xFFFF;
       },
       [](const CStageData& d, const mkdata::ScreenSpec&) { EXPECT_EQ(d.grid[3][5]->object[239], 0); }},
      // A restart point outside the grid keeps the previous stage's value;
      // the others are read.
      {"restart screen column 32", [](mkdata::StageSpec& s) { s.restart[6].screenX = 32; },
       [](const CStageData& d, const mkdata::ScreenSpec&) {
         // The restarts were zeroed before the change, so a point that was read shows 0. Point 6's
         // screen column 32 lies outside the grid, so point 6 keeps screen 3 and column 7, while
         // point 5 reads as 0.
         EXPECT_EQ(d.restartScreenX[6], 3u);
         EXPECT_EQ(d.restartCol[6], 7u);
         EXPECT_EQ(d.restartCol[5], 0u);
       }},
      {"restart screen row 4294967295", [](mkdata::StageSpec& s) { s.restart[0].screenY = 0xFFFFFFFFu; },
       [](const CStageData& d, const mkdata::ScreenSpec&) {
         // Point 0 keeps screen row 5 and row 2 from the first stage.
         EXPECT_EQ(d.restartScreenY[0], 5u);
         EXPECT_EQ(d.restartRow[0], 2u);
       }},
      {"restart tile column 16", [](mkdata::StageSpec& s) { s.restart[2].column = 16; },
       [](const CStageData& d, const mkdata::ScreenSpec&) { EXPECT_EQ(d.restartCol[2], 3u); }},
      {"restart tile row 15", [](mkdata::StageSpec& s) { s.restart[3].row = 15; },
       [](const CStageData& d, const mkdata::ScreenSpec&) { EXPECT_EQ(d.restartRow[3], 5u); }},
      {"version 1 point 0 outside",
       [](mkdata::StageSpec& s) {
         s.version = 1;
         s.restart[0].screenX = 40;
       },
       [](const CStageData& d, const mkdata::ScreenSpec&) {
         // Version 1 stores no point 6, so its column 7 stays too.
         EXPECT_EQ(d.restartScreenX[0], 3u);
         EXPECT_EQ(d.restartCol[6], 7u);
       }},
  };
  // Each case parses the area-9 stage with nonzero restarts first, then an area-4 stage with
  // zeroed restarts. A kept value therefore shows up as nonzero, and a read one as 0.
  const auto previous = OneScreenStage(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CStageData data;
    ASSERT_TRUE(data.Parse(mkdata::EncodeStage(previous)));
    auto spec = OneScreenStage(2);
    spec.screens.erase({3, 5});
    spec.screens[{3, 5}] = PatternedScreen(4);
    spec.restart = {};
    c.change(spec);
    EXPECT_TRUE(data.Parse(mkdata::EncodeStage(spec)));
    ASSERT_NE(data.grid[3][5], nullptr);
    EXPECT_EQ(data.grid[3][5]->area, 4);  // the new stage, not the previous one
    c.expect(data, spec.screens.at({3, 5}));
  }
}

// Sixteen enemy tables: sets 0-15 are all valid placements.
TEST(StageFile, EnemySetsUpTo15AreKept) {
  // Every tile gets an enemy, and sets 0 to 15 cycle through them; all must read back unchanged.
  auto spec = OneScreenStage(2);
  auto& screen = spec.screens.at({3, 5});
  for (int t = 0; t < 240; ++t) {
    screen.enemyEntry[t] = 1;
    screen.enemySet[t] = static_cast<std::uint8_t>(t % 16);
  }
  CStageData data;
  ASSERT_TRUE(data.Parse(mkdata::EncodeStage(spec)));
  ExpectSameScreen(*data.grid[3][5], screen);
}

TEST(StageFile, AnyCutAfterTheVersionIsRefused) {
  for (int version : {1, 2}) {
    const auto good = mkdata::EncodeStage(OneScreenStage(version));
    // Each length from 4 to 219 bytes is tried, then every 97th byte after that. Every cut must
    // fail and leave no screens.
    for (std::size_t n = 4; n < good.size(); n += (n < 4 + 16 + 200 ? 1 : 97)) {
      CStageData data;
      const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_FALSE(data.Parse(cut)) << "version " << version << ", " << n << " bytes";
      EXPECT_EQ(ScreenCount(data), 0);
    }
    // The last byte matters too.
    CStageData data;
    // A file one byte short is refused as well.
    EXPECT_FALSE(data.Parse(std::vector<std::uint8_t>(good.begin(), good.end() - 1)));
  }
}

// Tile 10 has no enemy, so its set of 200 is not checked and the parse succeeds.
TEST(StageFile, AnEnemySetIsFreeWhereNoEnemyIsPlaced) {
  auto spec = OneScreenStage(2);
  auto& screen = spec.screens.at({3, 5});
  screen.enemyEntry[10] = 0;
  screen.enemySet[10] = 200;
  CStageData data;
  EXPECT_TRUE(data.Parse(mkdata::EncodeStage(spec)));
}

TEST(StageFile, TilesAreStoredColumnByColumnInsideTheirScreen) {
  // Tile (column 17, row 31) lies in screen (1, 2).
  EXPECT_EQ(TileIndex(17, 31), 16);
  // Within a screen the index is column * 15 + row: column 15, row 0 gives 225, and the tile in
  // the comment above reduces to column 1, row 1, giving 16.
  EXPECT_EQ(TileIndex(0, 14), 14);
  EXPECT_EQ(TileIndex(15, 0), 225);
}

TEST(ChipTables, OnlyExactly256BytesAreRead) {
  std::array<std::uint32_t, 64> values{};
  // Entry i repeats byte i four times, so each of the 64 values is distinct. The encoded table is
  // 256 bytes.
  for (std::uint32_t i = 0; i < 64; ++i) values[i] = i * 0x01010101u;
  const auto bytes = mkdata::EncodeU32Table(values);
  ASSERT_EQ(bytes.size(), 256u);
  ChipSheet sheet;
  ASSERT_TRUE(ParseChipTable(bytes, sheet.attribute));
  for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(sheet.attribute[i], values[i]);

  EnemyTable table;
  table.spawnFlags[3] = 7;
  // Any other size returns false and leaves the table as it was, so entry 3 keeps its 7.
  for (std::size_t n : {0u, 4u, 255u, 257u, 1024u}) {
    std::vector<std::uint8_t> wrong(n, 0x11);
    EXPECT_FALSE(ParseChipTable(wrong, table.spawnFlags)) << n;
    EXPECT_EQ(table.spawnFlags[3], 7u);
  }
}

}  // namespace
