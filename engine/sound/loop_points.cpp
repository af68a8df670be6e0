/*
 * Reads a track's loop start and end in seconds from either of two sources. ScanLoopSideFile pulls
 * two 32-bit sample counts out of a side file's first bytes. SideFileLoopSeconds then divides
 * those counts by the sample rate. ParseLoopComment instead sums the digits of a region comment
 * into two times. All of the arithmetic is done in float before the results are stored into
 * doubles.
 */
#include "engine/sound/loop_points.h"

#include <cstring>

#include "engine/util/byte_io.h"
#include "platform/ascii_case.h"

namespace {

// The little-endian value `at` bytes in; 0 past the end.
std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t at) {
  ByteReader in(bytes);
  // A Skip past the end leaves nothing to read, so U32 returns the 0 the contract promises.
  in.Skip(at);
  return in.U32();
}

bool Matches(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
  const std::size_t n = std::strlen(tag);
  // The bounds test comes before memcmp, so a tag near the end of a short read never compares
  // bytes outside the span.
  return at + n <= bytes.size() && std::memcmp(bytes.data() + at, tag, n) == 0;
}

}  // namespace

void SideFileLoopSeconds(const SideFileLoop& loop, std::uint32_t samplesPerSecond, double& start, double& end) {
  const auto rate = static_cast<float>(samplesPerSecond);
  // The conversions are to float, not double, so the seconds keep single-precision rounding.
  start = static_cast<float>(loop.cue) / rate;
  end = (static_cast<float>(loop.cue) + static_cast<float>(loop.length)) / rate;
}

SideFileLoop ScanLoopSideFile(std::span<const std::uint8_t> bytes) {
  // Anything beyond the first 128 bytes is dropped before scanning.
  if (bytes.size() > kLoopSideFileScanBytes) bytes = bytes.first(kLoopSideFileScanBytes);
  SideFileLoop loop;
  // Positions 0 to 95, and only where the value 16 bytes on was read.
  for (std::size_t i = 0; i < kLoopSideFileScanPositions; ++i) {
    // Each tag needs 4 value bytes at i+16, hence i+20. With 50 bytes read, the scan stops at
    // i=31.
    if (i + 20 > bytes.size()) break;
    if (Matches(bytes, i, "cue")) {
      loop.cue = U32At(bytes, i + 16);
    } else if (Matches(bytes, i, "adtl")) {
      loop.length = U32At(bytes, i + 16);
    }
  }
  return loop;
}

LoopCommentResult ParseLoopComment(std::string_view comment, double& start, double& end) {
  static constexpr char kPrefix[] = "comment=region";
  constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
  if (comment.size() < kPrefixLength) return LoopCommentResult::NotRegion;
  if (!plat::EqualIgnoringAsciiCase(comment.substr(0, kPrefixLength), kPrefix)) return LoopCommentResult::NotRegion;
  // One weight per digit of HH:MM:SS.mmm, giving 9 digits per time. "01:02:03.500" sums to
  // 3600+120+3+0.5 = 3723.5.
  static constexpr float kWeights[9] = {36000.0f, 3600.0f, 600.0f, 60.0f, 10.0f, 1.0f, 0.1f, 0.01f, 0.001f};
  float times[2] = {0.0f, 0.0f};
  int digits = 0;
  // The character right after the prefix is the separator and is skipped.
  for (std::size_t i = kPrefixLength + 1; i < comment.size() && digits < 18; ++i) {
    const char c = comment[i];
    if (c < '0' || c > '9') continue;
    // Digits 0-8 fill the start and digits 9-17 fill the end.
    times[digits / 9] += static_cast<float>(c - '0') * kWeights[digits % 9];
    ++digits;
  }
  // Fewer than 18 digits zeroes both outputs, even though the prefix matched.
  if (digits < 18) {
    start = end = 0.0;
    return LoopCommentResult::TooShort;
  }
  start = times[0];
  end = times[1];
  return LoopCommentResult::Parsed;
}
