#pragma once
// Rooms some bosses need in place of the flat arena, shared by their own
// tests and the seeded-fight table.
#include "tests/enemies/boss_fixture.h"

namespace boss_test {

// Boss 108's perches: ledges of 64 pixels stepping down from each wall to
// the bottom perch in the middle, feet at 287, 319, 351 (bands A, B, C) on
// each side and 383 (D) in the middle; tile columns 1-14 in pairs, solid
// from each ledge's top row down.
inline void BuildPerches(BossFixture& f) {
  constexpr int kTopRow[] = {0, 9, 9, 10, 10, 11, 11, 12, 12, 11, 11, 10, 10, 9, 9, 0};
  f.BuildRoom([&](int c, int r) { return c == 0 || c == 15 || r >= kTopRow[c]; });
}

// Boss 112's ground: solid from row 11 (y 352, from the view's top) down,
// walls in columns 0 and 15.
inline constexpr float kBurrowingGround = 352.0f;
inline void BuildBurrowingGround(BossFixture& f) {
  f.BuildRoom([](int c, int r) { return c == 0 || c == 15 || r >= 11; });
}

}  // namespace boss_test
