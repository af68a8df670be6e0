#pragma once
// Checks on what the spawn recorder saw an enemy fire, shared by the family
// tests, and a seed finder for routines that draw random numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include "engine/util/math_tables.h"
#include "game/world/spawn_trace.h"

namespace enemy_test {

// One fan as its firer's routine states it: `count` bullets `step` degrees
// apart about `centre`, each `radius` out from (x + direction * dx, y + dy).
struct FanSpec {
  std::int32_t pattern;
  std::uint16_t kind, damage;
  float speed, dx, dy, radius, centre, step;
  int count;
};

// Bullets first ... first + count - 1 of `got` are that fan, fired by
// `firer` standing at (x, y) facing `direction`.
inline void ExpectFan(const std::vector<SpawnTrace::Bullet>& got, std::size_t first, const FanSpec& f,
                      const void* firer, float x, float y, std::int8_t direction) {
  ASSERT_GE(got.size(), first + static_cast<std::size_t>(f.count));
  for (int i = 0; i < f.count; ++i) {
    const SpawnTrace::Bullet& b = got[first + static_cast<std::size_t>(i)];
    const float a = f.centre - static_cast<float>(f.count - 1) * f.step / 2.0f + static_cast<float>(i) * f.step;
    EXPECT_EQ(b.pattern, f.pattern) << "bullet " << i;
    EXPECT_EQ(b.kind, f.kind) << "bullet " << i;
    EXPECT_EQ(b.damage, f.damage) << "bullet " << i;
    EXPECT_EQ(b.speed, f.speed) << "bullet " << i;
    EXPECT_NEAR(b.angle, a, 1e-3f) << "bullet " << i;
    EXPECT_NEAR(b.x, x + static_cast<float>(direction) * f.dx + CosDeg(a) * f.radius, 1e-2f) << "bullet " << i;
    EXPECT_NEAR(b.y, y + f.dy + SinDeg(a) * f.radius, 1e-2f) << "bullet " << i;
    EXPECT_EQ(static_cast<const void*>(b.firer), firer) << "bullet " << i;
  }
}

// Bullet `b` left `radius` pixels out along its own angle from (x, y).
inline void ExpectStartsFrom(const SpawnTrace::Bullet& b, float x, float y, float radius) {
  EXPECT_NEAR(b.x, x + CosDeg(b.angle) * radius, 1e-2f) << "angle " << b.angle;
  EXPECT_NEAR(b.y, y + SinDeg(b.angle) * radius, 1e-2f) << "angle " << b.angle;
}

// A seed whose first draws of Random(), each taken modulo its count, give
// these values (a count of 0 accepts any value).
inline std::uint32_t SeedGiving(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> draws) {
  for (std::uint32_t seed = 0;; ++seed) {
    std::mt19937 twister(seed);
    bool all = true;
    for (const auto& [count, value] : draws) {
      const std::uint32_t r = static_cast<std::uint32_t>(twister()) >> 2;
      all = all && (count == 0 || r % count == value);
    }
    if (all) return seed;
  }
}

}  // namespace enemy_test
