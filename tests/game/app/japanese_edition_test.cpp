// The Japanese edition as players start it: the real program in its scripted
// run, with only its own main pack ("talvenik.dat") and the music pack beside
// it, from the title into the password screen with its 192-pixel caption.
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
#include "tools/mkdata/progress_screens.h"

namespace {

namespace fs = std::filesystem;

// The pixel (x, y) of a 24-bit 640 x 480 dump as 0xRRGGBB; the dump's bytes
// are read once by the caller.
std::uint32_t DumpPixel(const std::vector<std::uint8_t>& bmp, int x, int y) {
  const std::size_t row = 640 * 3;
  const std::uint8_t* p = bmp.data() + 54 + static_cast<std::size_t>(479 - y) * row + static_cast<std::size_t>(x) * 3;
  return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(JapaneseEdition, RunsOnItsOwnPackAndCutsThePasswordCaption192PixelsWide) {
  const std::string dir = demo_data::MakeTempFolder();
  ASSERT_FALSE(dir.empty());
  // No loose tree and no English pack: everything must come from talvenik.dat.
  ASSERT_TRUE(demo_data::CopyInto(dir, {"talvenik.dat", "talvenikbgm.dat"}));
  const std::string game = dir + "/talvenik";
  fs::copy_file(build_paths::BinaryDir() + "/talvenik", game);
  const std::string script = R"(# Title: skip the opening, choose the password row, confirm.
30 press Z
60 press Down
70 press Z
)";
  ASSERT_TRUE(demo_data::WriteFile(dir + "/password.txt", script.data(), script.size()));
  const auto result = harness::RunProcess(game, {},
                                          {{"TALVENIK_HEADLESS", "1"},
                                           {"TALVENIK_SEED", "5"},
                                           {"TALVENIK_FRAMES", "260"},
                                           {"TALVENIK_INPUT", dir + "/password.txt"},
                                           {"TALVENIK_LOG", dir + "/run.log"},
                                           {"TALVENIK_DUMP", "250"},
                                           {"TALVENIK_DUMP_DIR", dir}},
                                          dir);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string log = harness::ReadTextFile(dir + "/run.log");
  EXPECT_NE(log.find("scene 8\n"), std::string::npos) << log;  // the password screen

  const auto bmp = ReadFile(dir + "/frame250.bmp");
  ASSERT_EQ(bmp.size(), 54u + 640u * 480u * 3u);
  // The caption's word shows (it fits 192 pixels from x = 20); the hint the
  // English edition's wider cut shows beside it does not.
  int word = 0, hint = 0;
  for (int y = 56; y < 120; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t pixel = DumpPixel(bmp, x, y);
      if (pixel == (mkdata::progress::kPasswordCaption & 0xFFFFFFu) && x >= 20 && x < 20 + 192) ++word;
      if (pixel == (mkdata::progress::kPasswordHint & 0xFFFFFFu)) ++hint;
    }
  }
  EXPECT_GT(word, 50);
  EXPECT_EQ(hint, 0);
  fs::remove_all(dir);
}

}  // namespace
