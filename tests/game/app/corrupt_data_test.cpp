// The game on a data set with one loose file damaged: cut short or with its
// bytes flipped, each kind the game reads in play (tile sheet, sprite and
// pattern, sound effect, music, stage, chip table). The game runs a few
// hundred frames of a scripted stage without crashing or hanging, and a file
// it had to refuse is named on stderr.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/demo_data.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { Cut, Flip };

struct Case {
  const char* name;
  const char* file;  // relative to the data set
  Damage damage;
  bool refused;  // the game names it on stderr (a cut Ogg keeps its headers and plays what is left)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CorruptData : public ::testing::TestWithParam<Case> {};

TEST_P(CorruptData, PlaysOnWithoutCrashingAndNamesWhatItRefused) {
  const Case& c = GetParam();
  const std::string dir = demo_data::MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  // Loose files only: with no pack in the way, the game reads each of them.
  ASSERT_TRUE(demo_data::CopyInto(dir, {"data"}));
  const fs::path target = fs::path(dir) / c.file;
  std::vector<char> bytes;
  {
    std::ifstream in(target, std::ios::binary);
    ASSERT_TRUE(in) << c.file;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 16u);
  if (c.damage == Damage::Cut) {
    bytes.resize(bytes.size() / 2);
  } else {
    // Every 7th byte past the first 16 inverted: headers mostly kept, the
    // contents wrong everywhere.
    for (std::size_t i = 16; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(~bytes[i]);
  }
  ASSERT_TRUE(demo_data::WriteFile(target.string(), bytes.data(), bytes.size()));

  const std::string game = dir + "/talvenik_e";
  fs::copy_file(build_paths::BinaryDir() + "/talvenik_e", game);
  const std::string script = "10 down Right\n120 press Z\n200 up Right\n210 down Left\n260 press X\n300 up Left\n";
  ASSERT_TRUE(demo_data::WriteFile(dir + "/walk.txt", script.data(), script.size()));
  const auto result = harness::RunProcess(game, {},
                                          {{"TALVENIK_HEADLESS", "1"},
                                           {"TALVENIK_SEED", "5"},
                                           {"TALVENIK_STAGE", "0"},
                                           {"TALVENIK_FRAMES", "400"},
                                           {"TALVENIK_INPUT", dir + "/walk.txt"}},
                                          dir);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  const std::string line = std::string("data file refused: ") + c.file + " (";
  EXPECT_EQ(result.output.find(line) != std::string::npos, c.refused) << result.output;
}

INSTANTIATE_TEST_SUITE_P(EachKindOfFile, CorruptData,
                         ::testing::Values(Case{"TileSheetCut", "data/mapchip/map0000.bmp", Damage::Cut, true},
                                           Case{"TileSheetFlipped", "data/mapchip/map0000.bmp", Damage::Flip, true},
                                           Case{"PatternCut", "data/enemy/enemy0000/0007.pat", Damage::Cut, true},
                                           Case{"PatternFlipped", "data/enemy/enemy0000/0007.pat", Damage::Flip, true},
                                           Case{"SoundEffectCut", "data/se/0009.wav", Damage::Cut, true},
                                           Case{"MusicCut", "data/bgm/stage00.ogg", Damage::Cut, false},
                                           Case{"MusicFlipped", "data/bgm/stage00.ogg", Damage::Flip, true},
                                           Case{"StageCut", "data/stage/stage00.dat", Damage::Cut, true},
                                           Case{"StageFlipped", "data/stage/stage00.dat", Damage::Flip, true},
                                           Case{"ChipTableCut", "data/mapchip/map0000.dat", Damage::Cut, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
