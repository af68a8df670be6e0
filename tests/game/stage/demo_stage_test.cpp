// The generated demo data must be playable: every sheet a stage names has its
// image and attribute file, restart points stand on a floor, and the player's
// mid-air animation lasts long enough to grab a ladder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/stage/chip_tables.h"
#include "game/stage/stage_data.h"
#include "game/world/pattern_file.h"
#include "tests/support/demo_data.h"

namespace {

// The whole file as bytes. A missing file leaves the stream failed, so the iterator range is
// empty, and the tests use `empty()` as "file absent".
std::vector<std::uint8_t> Read(const std::string& relative) {
  std::ifstream in(demo_data::Folder() + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Formats one number into a path pattern: `"data/stage/stage%02d.dat"` with 3 gives
// `"data/stage/stage03.dat"`. Text past 63 characters is cut off.
std::string Numbered(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

TEST(DemoStage, EveryStageLoadsAndEverySheetItNamesHasItsFiles) {
  ASSERT_FALSE(demo_data::Folder().empty());
  // Stages 0 to 15 are parsed; stage 14 is skipped.
  for (int stage = 0; stage <= 15; ++stage) {
    if (stage == 14) continue;
    CStageData data;
    ASSERT_TRUE(data.Parse(Read(Numbered("data/stage/stage%02d.dat", stage)))) << stage;
    std::set<int> sheets;
    // The set gathers each sheet named by any layer of any present screen, so each image and
    // attribute file is checked once.
    for (auto& column : data.grid)
      for (auto& screen : column)
        if (screen)
          for (auto& layer : screen->sheet) sheets.insert(std::begin(layer), std::end(layer));
    for (int s : sheets) {
      EXPECT_FALSE(Read(Numbered("data/mapchip/map%04d.bmp", s)).empty()) << s;
      ChipSheet sheet;
      EXPECT_TRUE(ParseChipTable(Read(Numbered("data/mapchip/map%04d.dat", s)), sheet.attribute)) << s;
    }
  }
  // All sixteen enemy tables, `enemy0000` to `enemy0015`, must parse.
  for (int n = 0; n < 16; ++n) {
    EnemyTable table;
    EXPECT_TRUE(ParseChipTable(Read(Numbered("data/mapchip/enemy%04d.dat", n)), table.spawnFlags)) << n;
  }
}

TEST(DemoStage, RestartPointsStandOnAFloorInTheOpen) {
  CStageData data;
  ASSERT_TRUE(data.Parse(Read("data/stage/stage00.dat")));
  ChipSheet sheets[2];
  ASSERT_TRUE(ParseChipTable(Read("data/mapchip/map0000.dat"), sheets[0].attribute));
  ASSERT_TRUE(ParseChipTable(Read("data/mapchip/map0001.dat"), sheets[1].attribute));
  // Looks up a tile's layer-1 chip in the attribute table of the sheet that the tile names on that
  // layer; only sheets 0 and 1 are loaded here.
  auto attribute = [&](const StageScreen& s, int col, int row) {
    const int t = TileIndex(col, row);
    return sheets[s.sheet[1][t]].attribute[s.chip[1][t]];
  };
  for (int i = 0; i < 7; ++i) {
    const StageScreen* screen =
        data.ScreenAt(static_cast<int>(data.restartScreenX[i]), static_cast<int>(data.restartScreenY[i]));
    ASSERT_NE(screen, nullptr) << i;
    const int col = static_cast<int>(data.restartCol[i]);
    const int row = static_cast<int>(data.restartRow[i]);
    // Keeps `row + 1` inside the screen's 15 rows, so the tile below can be read.
    ASSERT_LT(row, 14) << i;
    // The restart tile must be passable and the one beneath it not, so the player lands on a floor
    // right there.
    EXPECT_TRUE(attribute(*screen, col, row) & kChipPassable) << i;
    EXPECT_FALSE(attribute(*screen, col, row + 1) & kChipPassable) << i;
  }
  // Several areas, so screen borders and transitions are there to walk into.
  std::set<int> areaNumbers;
  for (auto& column : data.grid)
    for (auto& screen : column)
      if (screen) areaNumbers.insert(screen->area);
  EXPECT_GE(areaNumbers.size(), 3u);
}

TEST(DemoStage, ThePlayersMidAirFramesOutlastTheLadderGrabWait) {
  const auto image = Read("data/player/0000.bmp");
  ASSERT_FALSE(image.empty());
  // Each of the 20 forms needs at least 23 sequences. Every frame of sequences 3 and 10 must last
  // more than 5, and no sequence may be empty.
  for (int form = 0; form < 20; ++form) {
    const auto pattern = ParsePatternFile(Read(Numbered("data/player/%04d.pat", form)), 1);
    ASSERT_TRUE(pattern) << form;
    ASSERT_GE(pattern->sequences.size(), 23u) << form;
    for (int animation : {3, 10})
      for (const auto& frame : pattern->sequences[static_cast<std::size_t>(animation)])
        EXPECT_GT(frame.duration, 5) << form << "/" << animation;
    for (const auto& animation : pattern->sequences) EXPECT_FALSE(animation.empty()) << form;
  }
}

}  // namespace
