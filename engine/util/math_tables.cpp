#include "engine/util/math_tables.h"
#include "engine/util/angles.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace {

float g_cosTable[kCosTableSize];
bool g_tableFilled = false;

// std::mt19937 is the reference generator: seed(s) runs the 1812433253
// recurrence and operator() tempers with 0x9D2C5680 and 0xEFC60000. A default
// constructed one is seeded with 5489, the reference's choice for an
// unseeded generator. It is built on first use: a global would be
// constructed in whatever order the linker gives, possibly after
// g_MathTables has seeded it, and would then undo that seed.
std::mt19937& Twister() {
  static std::mt19937 twister;
  return twister;
}

void FillTable() {
  for (int i = 0; i < kCosTableSize; ++i) {
    g_cosTable[i] = static_cast<float>(std::cos(angles::RadiansFromDegrees(i / 10.0, angles::kTablePi)));
  }
  g_tableFilled = true;
}

// Truncates toward zero like a 32-bit conversion, but a NaN reads as 0 and a
// value beyond the 32-bit range saturates instead of being undefined.
std::int64_t TruncateTenths(float tenths) {
  if (std::isnan(tenths)) return 0;
  if (tenths >= 2147483647.0f) return 2147483647;
  if (tenths <= -2147483648.0f) return -2147483648LL;
  return static_cast<std::int64_t>(static_cast<std::int32_t>(tenths));
}

float Lookup(std::int64_t tenths) {
  if (!g_tableFilled) FillTable();
  const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
  return g_cosTable[magnitude % kCosTableSize];
}

}  // namespace

CMathTables::CMathTables() {
  FillTable();
  SeedRandom(0);
}

float CosTableEntry(int index) {
  if (!g_tableFilled) FillTable();
  return g_cosTable[((index % kCosTableSize) + kCosTableSize) % kCosTableSize];
}

float SinDeg(float degrees) {
  const float tenths = degrees * 10.0f - 900.0f;
  return Lookup(TruncateTenths(tenths));
}

float CosDeg(float degrees) {
  const float tenths = degrees * 10.0f;
  return Lookup(TruncateTenths(tenths));
}

float TanDeg(float degrees) {
  const std::int64_t tenths = TruncateTenths(degrees * 10.0f);
  const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
  if (magnitude % 1800 == 900) return 0.0f;
  return SinDeg(degrees) / CosDeg(degrees);
}

void SeedRandom(std::uint32_t seed) { Twister().seed(seed); }

std::uint32_t Random() { return static_cast<std::uint32_t>(Twister()()) >> 2; }

namespace {

// Cubic coefficients (t^3, t^2, t, 1) of each weight of each segment, for the
// knots 0, 0, 0, 0, 1, 2, ... n, n, n, n.
constexpr float kBSplineCoefficients[5][4][4] = {
    // First: the curve starts at the first control point.
    {{-1.0f, 3.0f, -3.0f, 1.0f},
     {7.0f / 4.0f, -9.0f / 2.0f, 3.0f, 0.0f},
     {-11.0f / 12.0f, 3.0f / 2.0f, 0.0f, 0.0f},
     {1.0f / 6.0f, 0.0f, 0.0f, 0.0f}},
    // Second.
    {{-1.0f / 4.0f, 3.0f / 4.0f, -3.0f / 4.0f, 1.0f / 4.0f},
     {7.0f / 12.0f, -5.0f / 4.0f, 1.0f / 4.0f, 7.0f / 12.0f},
     {-1.0f / 2.0f, 1.0f / 2.0f, 1.0f / 2.0f, 1.0f / 6.0f},
     {1.0f / 6.0f, 0.0f, 0.0f, 0.0f}},
    // Inner: the uniform cubic B-spline.
    {{-1.0f / 6.0f, 1.0f / 2.0f, -1.0f / 2.0f, 1.0f / 6.0f},
     {1.0f / 2.0f, -1.0f, 0.0f, 2.0f / 3.0f},
     {-1.0f / 2.0f, 1.0f / 2.0f, 1.0f / 2.0f, 1.0f / 6.0f},
     {1.0f / 6.0f, 0.0f, 0.0f, 0.0f}},
    // Next to last.
    {{-1.0f / 6.0f, 1.0f / 2.0f, -1.0f / 2.0f, 1.0f / 6.0f},
     {1.0f / 2.0f, -1.0f, 0.0f, 2.0f / 3.0f},
     {-7.0f / 12.0f, 1.0f / 2.0f, 1.0f / 2.0f, 1.0f / 6.0f},
     {1.0f / 4.0f, 0.0f, 0.0f, 0.0f}},
    // Last: the curve ends at the last control point.
    {{-1.0f / 6.0f, 1.0f / 2.0f, -1.0f / 2.0f, 1.0f / 6.0f},
     {11.0f / 12.0f, -5.0f / 4.0f, -1.0f / 4.0f, 7.0f / 12.0f},
     {-7.0f / 4.0f, 3.0f / 4.0f, 3.0f / 4.0f, 1.0f / 4.0f},
     {1.0f, 0.0f, 0.0f, 0.0f}},
};

}  // namespace

void BSplineWeights(BSplineSegment segment, float t, float weights[4]) {
  const auto index = static_cast<std::size_t>(segment);
  if (!weights) return;
  if (index >= 5) {
    for (int i = 0; i < 4; ++i) weights[i] = 0.0f;
    return;
  }
  for (int i = 0; i < 4; ++i) {
    const float* c = kBSplineCoefficients[index][i];
    weights[i] = ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
  }
}
