#pragma once
// The pattern file of one object kind in a sprite bank ("%s/%04d.pat"), as
// stored: little-endian, no header, fields in file order, then the animation
// records and the flags as the last four bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct PatternFrameEntry {
  std::int16_t image = 0;    // index into the bank's images
  std::int16_t anchorX = 0;  // the object's bottom centre within the image
  std::int16_t anchorY = 0;
  std::int16_t duration = 0;
  std::int16_t additive = 0;
  std::int32_t left = 0;  // first column of the frame
  std::int32_t top = 0;
  std::int32_t right = 0;  // last column, inclusive
  std::int32_t bottom = 0;

  bool operator==(const PatternFrameEntry&) const = default;
};

// One animation record as stored: the frames of one animation in play order.
// A later record for the same animation replaces the earlier one.
struct PatternAnimationRecord {
  std::uint32_t animation = 0;
  std::vector<PatternFrameEntry> frames;
};

// Everything in a pattern file but its animations. The data generator writes
// files from these same types, so the writer and this reader cannot drift.
struct PatternProperties {
  std::int16_t attack = 0;
  std::int16_t hitPoints = 0;
  std::array<std::int16_t, 9> damagePercent{};
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t kind = 0;
  std::array<std::int32_t, 4> bodyBox{};
  std::array<std::int32_t, 4> attackBox{};
  std::uint32_t flags = 0;
};

struct PatternFile : PatternProperties {
  // Animation n, its frames in play order (after later records replaced
  // earlier ones for the same animation).
  std::vector<std::vector<PatternFrameEntry>> sequences;
};

// Limits far above anything the game's data uses, so a corrupt count cannot
// make the reader allocate without bound.
inline constexpr std::uint32_t kMaxPatternAnimations = 256;
inline constexpr std::uint32_t kMaxPatternFrames = 1024;
// Five 16-bit fields and four 32-bit fields, as the field offsets lay them out.
inline constexpr std::size_t kPatternFrameEntryBytes = 26;
inline constexpr std::int32_t kMaxImageCoordinate = 32767;
inline constexpr std::size_t kPatternFixedBytes = 72;  // everything but the records

// Reads a pattern file. Refused (nullopt) when a count is above its limit or
// runs past the end, an animation number is not below the animation count, a
// frame names an image outside [0, imageCount) or a rectangle that is empty
// or outside 0..kMaxImageCoordinate, or the
// flags are not exactly the last four bytes.
// `why`, when given, receives the reason of a refusal.
std::optional<PatternFile> ParsePatternFile(std::span<const std::uint8_t> bytes, std::size_t imageCount,
                                            const char** why = nullptr);
