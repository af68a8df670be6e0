/*
 * Parses pattern bytes written by the data generator's EncodePattern. The second argument of
 * ParsePatternFile is the number of loaded images, which bounds the frame image indices. A
 * three-animation spec is built, optionally changed, encoded and parsed back. The tests check that
 * every field and frame sequence survives the round trip. They also check that out-of-range
 * values, cut or padded files, and counts larger than the file are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/world/pattern_file.h"
#include "tools/mkdata/patterns.h"

namespace {

// This builds a 32x32 frame rectangle starting at left, anchored at its horizontal middle and
// bottom row; for left 64 that gives anchorX 80, right 95 and bottom 31.
PatternFrameEntry Frame(std::int16_t image, std::int16_t duration, std::int32_t left = 0) {
  PatternFrameEntry f;
  f.image = image;
  f.anchorX = static_cast<std::int16_t>(left + 16);
  f.anchorY = 31;
  f.duration = duration;
  f.additive = 1;
  f.left = left;
  f.top = 0;
  f.right = left + 31;
  f.bottom = 31;
  return f;
}

// The count is 3 but records name only animations 0 and 2, so animation 1 stays empty; frames use
// images 0 and 1, so two loaded images are enough.
mkdata::PatternSpec ThreeAnimations() {
  mkdata::PatternSpec p;
  p.attack = 4;
  p.hitPoints = 28;
  for (int i = 0; i < 9; ++i) p.damagePercent[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(100 - i);
  p.width = 20;
  p.height = 30;
  p.kind = 107;
  p.bodyBox = {-8, -28, 8, 0};
  p.attackBox = {-6, -24, 6, -2};
  p.animationCount = 3;
  p.records.push_back({0, {Frame(0, 2), Frame(1, 5, 32)}});
  p.records.push_back({2, {Frame(1, 7, 64)}});
  p.flags = 0x41;
  return p;
}

TEST(PatternFile, ReadsBackExactlyWhatTheGeneratorWrote) {
  const auto bytes = mkdata::EncodePattern(ThreeAnimations());
  // The size is a 72-byte header plus 8 bytes per record and 26 per frame: 72 + 68 + 34 = 174
  // bytes.
  ASSERT_EQ(bytes.size(), 72u + (8 + 2 * 26) + (8 + 26));
  const auto p = ParsePatternFile(bytes, 2);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->attack, 4);  // stored before the hit points
  EXPECT_EQ(p->hitPoints, 28);
  EXPECT_EQ(p->damagePercent[0], 100);
  EXPECT_EQ(p->damagePercent[8], 92);
  EXPECT_EQ(p->width, 20);
  EXPECT_EQ(p->height, 30);
  EXPECT_EQ(p->kind, 107);
  EXPECT_EQ(p->bodyBox, (std::array<std::int32_t, 4>{-8, -28, 8, 0}));
  EXPECT_EQ(p->attackBox, (std::array<std::int32_t, 4>{-6, -24, 6, -2}));
  EXPECT_EQ(p->flags, 0x41u);
  ASSERT_EQ(p->sequences.size(), 3u);
  EXPECT_EQ(p->sequences[0].size(), 2u);
  EXPECT_TRUE(p->sequences[1].empty());  // no record names animation 1
  ASSERT_EQ(p->sequences[2].size(), 1u);
  // This equals Frame(1, 7, 64): image 1, anchor (80, 31), duration 7, additive 1, rectangle 64,0
  // to 95,31.
  const PatternFrameEntry expected{1, 80, 31, 7, 1, 64, 0, 95, 31};
  EXPECT_EQ(p->sequences[2][0], expected);
  EXPECT_EQ(p->sequences[0][1].duration, 5);
}

// A second record for animation 0 with one frame replaces the earlier two frames instead of
// appending to them.
TEST(PatternFile, ALaterRecordReplacesTheAnimationAndDropsExtraFrames) {
  auto spec = ThreeAnimations();
  spec.records.push_back({0, {Frame(1, 9)}});
  const auto p = ParsePatternFile(mkdata::EncodePattern(spec), 2);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->sequences[0].size(), 1u);
  EXPECT_EQ(p->sequences[0][0].image, 1);
  EXPECT_EQ(p->sequences[0][0].duration, 9);
}

TEST(PatternFile, MalformedFilesAreRefused) {
  struct Case {
    const char* what;
    void (*change)(mkdata::PatternSpec&);
    std::size_t images;
  };
  // Each case changes one value of a valid spec; "image 2" is refused with two images loaded
  // because valid indices are 0 and 1, and the unchanged spec is refused with zero images.
  const Case cases[] = {
      {"huge animation count", [](mkdata::PatternSpec& p) { p.animationCount = 0xFFFFFFFFu; }, 2},
      {"animation count above the limit", [](mkdata::PatternSpec& p) { p.animationCount = kMaxPatternAnimations + 1; },
       2},
      {"animation number equal to the count", [](mkdata::PatternSpec& p) { p.records[1].animation = 3; }, 2},
      {"animation number far out", [](mkdata::PatternSpec& p) { p.records[0].animation = 0x80000000u; }, 2},
      {"image beyond the loaded images", [](mkdata::PatternSpec& p) { p.records[1].frames[0].image = 2; }, 2},
      {"no images loaded", [](mkdata::PatternSpec&) {}, 0},
      {"negative image", [](mkdata::PatternSpec& p) { p.records[0].frames[0].image = -1; }, 2},
      {"empty rectangle", [](mkdata::PatternSpec& p) { p.records[0].frames[0].right = -1; }, 2},
      {"rectangle beyond any image", [](mkdata::PatternSpec& p) { p.records[0].frames[0].bottom = 0x7FFFFFFF; }, 2},
  };
  for (const auto& c : cases) {
    auto spec = ThreeAnimations();
    c.change(spec);
    EXPECT_FALSE(ParsePatternFile(mkdata::EncodePattern(spec), c.images)) << c.what;
  }
}

TEST(PatternFile, CountsThatRunPastTheEndAndCutOrPaddedFilesAreRefused) {
  const auto good = mkdata::EncodePattern(ThreeAnimations());
  // Every proper prefix, from 0 bytes up to 173, must be refused.
  for (std::size_t n = 0; n < good.size(); ++n) {
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(ParsePatternFile(cut, 2)) << n << " bytes";
  }
  auto padded = good;
  padded.push_back(0);
  // One extra byte is refused as well, so the length must match exactly.
  EXPECT_FALSE(ParsePatternFile(padded, 2));

  // Record and frame counts that claim more than the file holds.
  for (std::size_t offset : {std::size_t{64}, std::size_t{72}}) {
    auto bytes = good;
    // Filling the four bytes at the offset with 0xFF makes that count 0xFFFFFFFF, far more than a
    // 174-byte file can hold.
    bytes[offset] = bytes[offset + 1] = bytes[offset + 2] = bytes[offset + 3] = 0xFF;
    EXPECT_FALSE(ParsePatternFile(bytes, 2)) << "count at " << offset;
  }
}

}  // namespace
