// The real game in its scripted-run mode, from start-up through the title and
// stage select into a stage and back to the title by Esc, with frame dumps of
// each screen.
#include <gtest/gtest.h>

#include <cstdint>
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

// The pixels of a 24-bit 640 x 480 dump as 0xRRGGBB, top row first; empty
// when the file is not such a BMP.
std::vector<std::uint32_t> ReadDump(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  constexpr std::size_t kRow = 640 * 3;
  if (bytes.size() != 54 + kRow * 480 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[28] != 24) return {};
  std::vector<std::uint32_t> pixels(640 * 480);
  for (std::size_t y = 0; y < 480; ++y) {
    const std::uint8_t* row = bytes.data() + 54 + (479 - y) * kRow;
    for (std::size_t x = 0; x < 640; ++x) {
      pixels[y * 640 + x] = static_cast<std::uint32_t>(row[3 * x + 2]) << 16 |
                            static_cast<std::uint32_t>(row[3 * x + 1]) << 8 | row[3 * x];
    }
  }
  return pixels;
}

int CountColour(const std::vector<std::uint32_t>& pixels, std::uint32_t rgb) {
  int n = 0;
  for (auto p : pixels) n += p == rgb ? 1 : 0;
  return n;
}

// Lines of `log` that match `wanted` in this order (others may lie between).
bool InOrder(const std::string& log, const std::vector<std::string>& wanted) {
  std::size_t at = 0;
  for (const auto& line : wanted) {
    at = log.find(line + "\n", at);
    if (at == std::string::npos) return false;
    at += line.size();
  }
  return true;
}

TEST(FullRun, FromTheTitleThroughStageSelectIntoPlayAndBackByEsc) {
  const std::string dir = demo_data::MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(demo_data::CopyInto(dir, {"data", "talvenik_e.dat", "talvenikbgm.dat"}));
  // The game reads the rest of its data from its own folder: run a copy there.
  const std::string game = dir + "/talvenik_e";
  fs::copy_file(build_paths::BinaryDir() + "/talvenik_e", game);
  const std::string script = R"(# Title: skip the opening, then start.
30 press Z
70 press Z
# Stage select: one cell left (the fourth stage), confirm.
165 press Left
170 press Z
# Play: walk right, jump.
820 down Right
850 press Z
900 up Right
# Back to the title.
920 down Escape
950 up Escape
)";
  ASSERT_TRUE(demo_data::WriteFile(dir + "/walk.txt", script.data(), script.size()));

  const auto result = harness::RunProcess(game, {},
                                          {{"TALVENIK_HEADLESS", "1"},
                                           {"TALVENIK_SEED", "3"},
                                           {"TALVENIK_FRAMES", "1000"},
                                           {"TALVENIK_INPUT", dir + "/walk.txt"},
                                           {"TALVENIK_LOG", dir + "/run.log"},
                                           {"TALVENIK_DUMP", "60,160,172,880,990"},
                                           {"TALVENIK_DUMP_DIR", dir}},
                                          dir);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string log = harness::ReadTextFile(dir + "/run.log");
  EXPECT_TRUE(InOrder(log, {"scene 0", "bgm play data/bgm/title.ogg", "bgm stop", "se 10",
                            "bgm play data/bgm/select.ogg", "scene 1", "se 2", "bgm stop", "se 10", "scene 2",
                            "bgm play data/bgm/stage03.ogg", "scene 3", "se 9", "se 5", "bgm stop", "scene 0"}))
      << log;

  // Frame 60: the title's menu over its backdrop (hills at the bottom).
  const auto title = ReadDump(dir + "/frame60.bmp");
  ASSERT_FALSE(title.empty());
  EXPECT_GT(CountColour(title, 0xFAC83C), 1000);   // the gold title
  EXPECT_GT(CountColour(title, 0x1E4628), 10000);  // the hills
  // Frame 160: stage select choosing, the grid in place.
  const auto select = ReadDump(dir + "/frame160.bmp");
  ASSERT_FALSE(select.empty());
  EXPECT_GT(CountColour(select, 0xDC6E32), 2000);  // the first stage's icon
  // Frame 172: the launch flash, white all over.
  const auto flash = ReadDump(dir + "/frame172.bmp");
  ASSERT_FALSE(flash.empty());
  EXPECT_EQ(CountColour(flash, 0xFFFFFF), 640 * 480);
  // Frame 880: the stage, with its grass-topped floor and the player.
  const auto stage = ReadDump(dir + "/frame880.bmp");
  ASSERT_FALSE(stage.empty());
  EXPECT_GT(CountColour(stage, 0x50AA46), 1000);  // grass
  EXPECT_GT(CountColour(stage, 0x326EDC), 50);    // the first character's body
  // Frame 990: the title again, at the start of its opening.
  const auto again = ReadDump(dir + "/frame990.bmp");
  ASSERT_FALSE(again.empty());
  EXPECT_GT(CountColour(again, 0x0C1030), 200000);  // the first picture's night sky
  fs::remove_all(dir);
}

}  // namespace
