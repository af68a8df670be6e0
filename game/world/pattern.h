#pragma once
// The record of one object kind in a sprite bank: its animations, stats,
// damage table, size, behaviour kind, boxes and flags.
#include <cstdint>
#include <vector>

#include "engine/graphics/sprite.h"

// Bits of Pattern::flags.
enum PatternFlag : std::uint32_t {
  kPatternStandOn = 1,        // the player can stand on top of it
  kPatternSolid = 2,          // stands the player and stops it from the sides and below
  kPatternShotPassesOn = 8,   // a shot doing no damage passes on instead of bouncing off
  kPatternShotsIgnore = 16,   // player shots do not hit it
  kPatternHarmless = 32,      // touching it does not hurt the player
  kPatternBackLayer = 64,     // drawn before event objects and the player
  kPatternNeverCulled = 128,  // never culled for being far off screen
};

// A sprite cut from one of the bank's images, held for duration + 1 frames.
struct AnimFrame : CSprite {
  std::int16_t duration = 0;
  std::int16_t additive = 0;  // 1: drawn with additive blending
};

struct Pattern {
  std::vector<std::vector<AnimFrame>> sequences;
  std::int16_t hitPoints = 0;
  // Enemies: contact damage; player shots: the attribute 0-8 that selects the
  // target's damage percentage.
  std::int16_t attack = 0;
  std::int16_t damagePercent[9] = {};
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t kind = 0;         // selects the behaviour routine
  std::int32_t bodyBox[4] = {};  // left, top, right, bottom from the bottom centre, facing right
  std::int32_t attackBox[4] = {};
  std::uint32_t flags = 0;

  // A pattern without a file (or refused) has no animations; nothing may be
  // created from it.
  bool IsEmpty() const { return sequences.empty(); }
};
