/*
 * Tests the two ways a track's loop points are found, and the turning of side-file sample counts
 * into seconds. ScanLoopSideFile looks through the bytes it is given for a cue tag and a length
 * tag, each followed by its value, and returns 0 for whatever it does not find. ParseLoopComment
 * reads two times from a region comment and reports whether the text was a region, too short, or
 * parsed. SideFileLoopSeconds divides the cue, and the cue plus the length, by the sample rate.
 * Each expected time is written as a float, because all the sums must match single precision
 * exactly.
 */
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

  // The side file that the data tool writes must scan back to the same cue and length, so the tool
  // and the engine agree on the layout.
  const auto ours = mkdata::EncodeLoopSideFile(22050, 66150);
  EXPECT_EQ(ScanLoopSideFile(ours).cue, 22050u);
  EXPECT_EQ(ScanLoopSideFile(ours).length, 66150u);

  // A value the scan does not find comes back as 0 and leaves the other value intact: the length
  // in the first call, the cue in the second.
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
  // A bare "cue" of three letters is enough to match. The value is again 16 bytes on (0 + 16, 20 +
  // 16), and the scan keeps the last match it finds rather than the first.
  std::memcpy(twice.data(), "cue", 3);
  twice[16] = 1;
  std::memcpy(twice.data() + 20, "cue", 3);
  twice[36] = 2;
  EXPECT_EQ(ScanLoopSideFile(twice).cue, 2u);
  // Empty input gives zeros, not an out-of-range read.
  EXPECT_EQ(ScanLoopSideFile({}).cue, 0u);
}

TEST(LoopPoints, CommentTimesAreScannedDigitByDigit) {
  struct Case {
    const char* text;
    LoopCommentResult result;
    float start, end;  // single precision, as the sums are
  };
  // The match on "comment=region" ignores case, and either a space or a dash may separate the two
  // times. A one-digit hour makes the text TooShort, as does the bare prefix.
  const Case cases[] = {
      {"COMMENT=Region 00:00:05.250 00:01:32.000", LoopCommentResult::Parsed, 5.25f, 92.0f},
      {"comment=region 00:00:01.000-00:00:02.500", LoopCommentResult::Parsed, 1.0f, 2.5f},
      {"comment=region 0:00:01.000 0:00:02.000", LoopCommentResult::TooShort, 0.0f, 0.0f},
      // The character at index 14 is skipped even when it is a digit.
      {"COMMENT=Region9000000001000000002000", LoopCommentResult::Parsed, 0.001f, 0.002f},
      {"COMMENT=Region 01:02:03.004 10:00:00.000", LoopCommentResult::Parsed, 3723.004f, 36000.0f},
      // Rounded at every step in single precision: one step below 92.123f.
      {"COMMENT=Region 00:00:00.300 00:01:32.123", LoopCommentResult::Parsed, 0.3f, 92.1229935f},
      {"COMMENT=Regio", LoopCommentResult::NotRegion, 0.0f, 0.0f},
      {"TITLE=Region 00:00:01.000 00:00:02.000", LoopCommentResult::NotRegion, 0.0f, 0.0f},
      {"COMMENT=Region", LoopCommentResult::TooShort, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    double start = -1.0, end = -1.0;
    EXPECT_EQ(ParseLoopComment(c.text, start, end), c.result) << c.text;
    // After NotRegion the outputs are left unchecked. TooShort must still overwrite the -1
    // starting values with 0.
    if (c.result == LoopCommentResult::NotRegion) continue;
    EXPECT_EQ(start, static_cast<double>(c.start)) << c.text;
    EXPECT_EQ(end, static_cast<double>(c.end)) << c.text;
  }
  double start = 0.0, end = 0.0;
  // The generator's own comment for 1000 and 4000 must parse back to 1 s and 4 s, the loop that
  // the generated-sound test expects of every looping track.
  EXPECT_EQ(ParseLoopComment(mkdata::LoopComment(1000, 4000), start, end), LoopCommentResult::Parsed);
  EXPECT_DOUBLE_EQ(start, 1.0);
  EXPECT_DOUBLE_EQ(end, 4.0);
}

TEST(LoopPoints, SideFileSecondsAreWorkedOutInSinglePrecision) {
  double start = 0.0, end = 0.0;
  // The end is (cue + length) / rate: (44100 + 441000) / 44100 = 11, while the cue alone gives the
  // start, 44100 / 44100 = 1.
  SideFileLoopSeconds(SideFileLoop{44100, 441000}, 44100, start, end);
  EXPECT_EQ(start, 1.0);
  EXPECT_EQ(end, 11.0);
  SideFileLoopSeconds(SideFileLoop{1, 2}, 44100, start, end);
  // With cue 1 and length 2 the end is 3 / 44100, divided in float and then widened. The next line
  // shows that this differs from the double quotient, so a double calculation would not match.
  EXPECT_EQ(start, static_cast<double>(1.0f / 44100.0f));
  EXPECT_EQ(end, static_cast<double>(3.0f / 44100.0f));
  EXPECT_NE(start, 1.0 / 44100.0);
}

}  // namespace
