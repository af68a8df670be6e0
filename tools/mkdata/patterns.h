#pragma once
// Writer of sprite-bank pattern files ("%s/%04d.pat") and the demo sprite
// banks built with it. A file is described with the game reader's own record
// types; the byte layout is written out here on its own, so a test that reads
// back what this wrote checks the reader's offsets against a second account.
#include <cstdint>
#include <vector>

#include "game/world/pattern_file.h"

namespace mkdata {

// A pattern file as stored: its records in file order, which may repeat an
// animation or (to make a broken file) name one at or past animationCount.
struct PatternSpec : PatternProperties {
  std::uint32_t animationCount = 0;
  std::vector<PatternAnimationRecord> records;
};

std::vector<std::uint8_t> EncodePattern(const PatternSpec& pattern);

// The demo banks' shared layout: one 256 x 256 image of 64 cells of 32 x 32,
// and a frame cut from cell c with its anchor at the cell's bottom centre.
PatternFrameEntry CellFrame(int cell, std::int16_t duration, std::int16_t additive = 0);

class ContentSet;
// Every sprite bank the world loads: images and pattern files.
void AddSpriteBanks(ContentSet& set);
// The four enemy banks (enemy_banks.cpp).
void AddEnemyBanks(ContentSet& set);

}  // namespace mkdata
