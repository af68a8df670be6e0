#pragma once
// Writer of sprite-bank pattern files ("%s/%04d.pat"), independent of the
// game's reader, and the demo sprite banks built with it.
#include <array>
#include <cstdint>
#include <vector>

namespace mkdata {

struct FrameSpec {
  std::int16_t image = 0;
  std::int16_t anchorX = 0;
  std::int16_t anchorY = 0;
  std::int16_t duration = 0;
  std::int16_t additive = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;  // inclusive
  std::int32_t bottom = 0;
};

struct AnimationRecordSpec {
  std::uint32_t animation = 0;
  std::vector<FrameSpec> frames;
};

struct PatternSpec {
  std::int16_t attack = 0;
  std::int16_t hitPoints = 0;
  std::array<std::int16_t, 9> damagePercent{};
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t kind = 0;
  std::array<std::int32_t, 4> bodyBox{};
  std::array<std::int32_t, 4> attackBox{};
  std::uint32_t animationCount = 0;
  std::vector<AnimationRecordSpec> records;
  std::uint32_t flags = 0;
};

std::vector<std::uint8_t> EncodePattern(const PatternSpec& pattern);

// The demo banks' shared layout: one 256 x 256 image of 64 cells of 32 x 32,
// and a frame cut from cell c with its anchor at the cell's bottom centre.
FrameSpec CellFrame(int cell, std::int16_t duration, std::int16_t additive = 0);

class ContentSet;
// Every sprite bank the world loads: images and pattern files.
void AddSpriteBanks(ContentSet& set);

}  // namespace mkdata
