#pragma once
// The two 256-byte tables beside the stage files: a chip sheet's attributes
// ("data/mapchip/map%04d.dat") and an enemy table ("data/mapchip/enemy%04d.dat").
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kChipTableEntries = 64;
inline constexpr std::size_t kChipTableBytes = 256;

enum ChipAttribute : std::uint32_t {
  kChipPassable = 1,
  kChipLadder = 2,
  kChipSlippery = 4,
};

// Fills `table` from exactly 256 little-endian bytes; any other size is
// refused and leaves the table unchanged.
bool ParseChipTable(std::span<const std::uint8_t> bytes, std::uint32_t (&table)[kChipTableEntries]);
// Reads such a table through the file system; false (unchanged) when the file
// is missing or not 256 bytes long.
bool ReadChipTable(const char* path, std::uint32_t (&table)[kChipTableEntries]);

struct ChipSheet {
  std::uint32_t attribute[kChipTableEntries]{};  // ChipAttribute bits of chips 0-63
  bool Read(const char* path) { return ReadChipTable(path, attribute); }
};

struct EnemyTable {
  // Bit 0 set: spawned when its screen comes into view; clear: when its own
  // tile column or row does.
  std::uint32_t spawnFlags[kChipTableEntries]{};
  bool Read(const char* path) { return ReadChipTable(path, spawnFlags); }
};
