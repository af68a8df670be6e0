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
