#pragma once
// Degree-based trigonometry from one cosine table, and the game's random numbers.
#include <cstdint>

constexpr int kCosTableSize = 3600;  // tenths of a degree

// Its constructor fills the table and seeds the generator with 0 during static
// construction; the table and the generator are module data, not members.
class CMathTables {
 public:
  CMathTables();
};

float SinDeg(float degrees);
float CosDeg(float degrees);
float TanDeg(float degrees);

// Entry i of the table: cos(i tenths of a degree).
float CosTableEntry(int index);

void SeedRandom(std::uint32_t seed);
// Next Mersenne Twister output shifted right by 2: 0 to 0x3FFFFFFF.
std::uint32_t Random();

// The segments of a clamped cubic B-spline with evenly spaced inner knots:
// the two segments at each end have weights of their own, every segment in
// between shares the uniform ones.
enum class BSplineSegment { First, Second, Inner, NextToLast, Last };

// The four basis weights of segment `segment` at `t` (0 to 1 within the
// segment), for the four control points that shape it. They sum to 1.
void BSplineWeights(BSplineSegment segment, float t, float weights[4]);
