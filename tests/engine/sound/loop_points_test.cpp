#include <gtest/gtest.h>

#include <cstring>

#include "engine/sound/loop_points.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tools/mkdata/music.h"

namespace {

TEST(LoopPoints, SideFileGivesTheFirstCuePointAndTheFirstLabelledLength) {
  const auto bytes = soundtest::MakeSideFile(44100, 441000);
  const SideFileLoop loop = ScanLoopSideFile(bytes);
  EXPECT_EQ(loop.cue, 44100u);
  EXPECT_EQ(loop.length, 441000u);

  const auto ours = mkdata::EncodeLoopSideFile(22050, 66150);
  EXPECT_EQ(ScanLoopSideFile(ours).cue, 22050u);
  EXPECT_EQ(ScanLoopSideFile(ours).length, 66150u);

  EXPECT_EQ(ScanLoopSideFile(soundtest::MakeSideFile(5, 7, true, false)).length, 0u);
  EXPECT_EQ(ScanLoopSideFile(soundtest::MakeSideFile(5, 7, false, true)).cue, 0u);
}

TEST(LoopPoints, SideFileScanStaysWithinTheBytesRead) {
  std::vector<std::uint8_t> bytes = soundtest::MakeSideFile(1000, 2000);
  // Cut inside the length value: it does not count.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 78);
  EXPECT_EQ(ScanLoopSideFile(cut).cue, 1000u);
  EXPECT_EQ(ScanLoopSideFile(cut).length, 0u);
  // A tag at position 96 or later is outside the scan, even in a longer file.
  std::vector<std::uint8_t> late(200, 0);
  std::memcpy(late.data() + 96, "cue ", 4);
  late[112] = 9;
  EXPECT_EQ(ScanLoopSideFile(late).cue, 0u);
  std::vector<std::uint8_t> last(200, 0);
  std::memcpy(last.data() + 95, "cue ", 4);
  last[111] = 3;
  EXPECT_EQ(ScanLoopSideFile(last).cue, 3u);
  // A later match replaces an earlier one.
  std::vector<std::uint8_t> twice(128, 0);
  std::memcpy(twice.data(), "cue", 3);
  twice[16] = 1;
  std::memcpy(twice.data() + 20, "cue", 3);
  twice[36] = 2;
  EXPECT_EQ(ScanLoopSideFile(twice).cue, 2u);
  EXPECT_EQ(ScanLoopSideFile({}).cue, 0u);
}

TEST(LoopPoints, CommentTimesAreScannedDigitByDigit) {
  struct Case {
    const char* text;
    LoopCommentResult result;
    double start, end;
  };
  const Case cases[] = {
      {"COMMENT=Region 00:00:05.250 00:01:32.000", LoopCommentResult::Parsed, 5.25, 92.0},
      {"comment=region 00:00:01.000-00:00:02.500", LoopCommentResult::Parsed, 1.0, 2.5},
      {"comment=region 0:00:01.000 0:00:02.000", LoopCommentResult::TooShort, 0.0, 0.0},
      // The character at index 14 is skipped even when it is a digit.
      {"COMMENT=Region9000000001000000002000", LoopCommentResult::Parsed, 0.001, 0.002},
      {"COMMENT=Region 01:02:03.004 10:00:00.000", LoopCommentResult::Parsed, 3723.004, 36000.0},
      {"COMMENT=Regio", LoopCommentResult::NotRegion, 0.0, 0.0},
      {"TITLE=Region 00:00:01.000 00:00:02.000", LoopCommentResult::NotRegion, 0.0, 0.0},
      {"COMMENT=Region", LoopCommentResult::TooShort, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    double start = -1.0, end = -1.0;
    EXPECT_EQ(ParseLoopComment(c.text, start, end), c.result) << c.text;
    if (c.result == LoopCommentResult::NotRegion) continue;
    EXPECT_NEAR(start, c.start, 1e-9) << c.text;
    EXPECT_NEAR(end, c.end, 1e-9) << c.text;
  }
  double start = 0.0, end = 0.0;
  EXPECT_EQ(ParseLoopComment(mkdata::LoopComment(1000, 4000), start, end), LoopCommentResult::Parsed);
  EXPECT_DOUBLE_EQ(start, 1.0);
  EXPECT_DOUBLE_EQ(end, 4.0);
}

}  // namespace
