/*
 * Checks that a sprite bank loads numbered bitmaps from a folder until the first missing number,
 * builds patterns from numbered pattern files whose frames are cut from those bitmaps, and gives
 * its textures back on unload or reload. Each test writes its own files into a fresh temporary
 * folder, starts the harness on it as both data and program folder, then loads the bank by the
 * name "bank".
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "engine/graphics/texture_manager.h"
#include "game/world/sprite_bank.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/patterns.h"

namespace {

// A plain 64x64 bitmap; the tests only count loaded images and compare handles, so its colour is
// never checked.
void WriteImage(const std::string& path) {
  mkdata::Canvas canvas(64, 64, mkdata::Rgb(10, 20, 30));
  const auto bmp = canvas.ToBmp24();
  ASSERT_TRUE(demo_data::WriteFile(path, bmp.data(), bmp.size()));
}

void WritePattern(const std::string& path, const mkdata::PatternSpec& spec) {
  const auto bytes = mkdata::EncodePattern(spec);
  ASSERT_TRUE(demo_data::WriteFile(path, bytes.data(), bytes.size()));
}

// One frame cut from `image`: left 10 to right 41 gives width 32 and top 20 to bottom 51 gives
// height 32 (both inclusive), and the anchor (26, 51) minus the corner (10, 20) gives the centre
// (16, 31) the first test expects.
mkdata::PatternSpec OneFrame(std::int16_t image) {
  mkdata::PatternSpec p;
  p.kind = 7;
  p.animationCount = 1;
  PatternFrameEntry f;
  f.image = image;
  f.left = 10;
  f.top = 20;
  f.right = 41;
  f.bottom = 51;
  f.anchorX = 26;
  f.anchorY = 51;
  f.duration = 3;
  f.additive = 1;
  // A single record holding frame f, read back by the first test as sequences[0][0].
  p.records.push_back({0, {f}});
  return p;
}

// Each test gets its own folder, so files written by one test never reach another.
class SpriteBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = demo_data::MakeTempFolder();
    harness::StartOptions options;
    options.dataDir = folder_;
    options.programDir = folder_;
    ASSERT_TRUE(h_.Start(options));
  }
  std::string folder_;
  harness::Harness h_;
};

TEST_F(SpriteBankTest, ImagesRunUntilTheFirstGapAndFramesAreCutFromThem) {
  // Number 5 is missing, so loading stops after image 4 and image 6 is never read: five images.
  for (int n : {0, 1, 2, 3, 4, 6}) WriteImage(folder_ + "/bank/000" + std::to_string(n) + ".bmp");
  WritePattern(folder_ + "/bank/0000.pat", OneFrame(4));
  // Pattern 63 must load, so pattern names run at least up to 0063.
  WritePattern(folder_ + "/bank/0063.pat", OneFrame(0));
  WritePattern(folder_ + "/bank/0002.pat", OneFrame(5));  // image 5 is not loaded: refused

  CSpriteBank bank;
  bank.Load("bank");
  ASSERT_EQ(bank.images.size(), 5u);
  const Pattern& p = bank.patterns[0];
  ASSERT_EQ(p.sequences.size(), 1u);
  const AnimFrame& f = p.sequences[0][0];
  // Image 4, the last one loaded, is the one the frame is cut from.
  EXPECT_EQ(f.texture, bank.images[4]);
  EXPECT_EQ(f.width, 32.0f);
  EXPECT_EQ(f.height, 32.0f);
  EXPECT_EQ(f.centreX, 16.0f);
  EXPECT_EQ(f.centreY, 31.0f);
  EXPECT_EQ(f.duration, 3);
  EXPECT_EQ(f.additive, 1);
  EXPECT_EQ(p.kind, 7);
  EXPECT_FALSE(bank.patterns[63].IsEmpty());
  EXPECT_TRUE(bank.patterns[2].IsEmpty());
  EXPECT_TRUE(bank.patterns[1].IsEmpty());  // no file

  const auto images = bank.images;
  bank.Unload();
  EXPECT_TRUE(bank.images.empty());
  // After Unload, releasing a former handle again returns false, because the bank has already
  // released it.
  for (const Handle image : images) EXPECT_FALSE(g_TextureManager.Release(image));
}

TEST_F(SpriteBankTest, ReloadingReplacesImagesAndPatterns) {
  WriteImage(folder_ + "/bank/0000.bmp");
  WritePattern(folder_ + "/bank/0001.pat", OneFrame(0));
  CSpriteBank bank;
  bank.Load("bank");
  ASSERT_FALSE(bank.patterns[1].IsEmpty());
  const Handle first = bank.images[0];
  // The pattern file is removed, so the second load must drop pattern 1 instead of keeping the
  // earlier copy.
  std::filesystem::remove(folder_ + "/bank/0001.pat");
  bank.Load("bank");
  EXPECT_EQ(bank.images.size(), 1u);
  EXPECT_FALSE(g_TextureManager.Release(first));  // the earlier image was released
  EXPECT_TRUE(bank.patterns[1].IsEmpty());
  bank.Unload();
}

}  // namespace
