#pragma once
// Loop points of a music track: from a region side file or from a
// "COMMENT=Region" Vorbis comment.
#include <cstdint>
#include <span>
#include <string_view>

// Only the first bytes of a side file are examined.
constexpr std::uint32_t kLoopSideFileScanBytes = 128;
constexpr std::uint32_t kLoopSideFileScanPositions = 96;

struct SideFileLoop {
  std::uint32_t cue = 0;     // loop start, in samples
  std::uint32_t length = 0;  // loop length, in samples
};

// The loop of a side file in seconds: start cue / rate, end (cue + length) /
// rate, worked out in single precision like the rest of the game's
// arithmetic on its main thread.
void SideFileLoopSeconds(const SideFileLoop& loop, std::uint32_t samplesPerSecond, double& start, double& end);

// Scans the bytes read from a side file: "cue" gives the 32-bit value 16 bytes
// after its "c", "adtl" the value 16 bytes after its "a"; later matches
// replace earlier ones. A match whose value lies past the bytes read counts
// for nothing.
SideFileLoop ScanLoopSideFile(std::span<const std::uint8_t> bytes);

enum class LoopCommentResult {
  NotRegion,  // not a "COMMENT=Region" comment
  Parsed,     // start and end set
  TooShort,   // fewer than eighteen digits: no loop, and the search stops
};

// Reads the two times HH:MM:SS.mmm after "COMMENT=Region" (any letter case),
// scanning from index 15 and skipping every non-digit. The sums are single
// precision, as the main thread's arithmetic is.
LoopCommentResult ParseLoopComment(std::string_view comment, double& start, double& end);
