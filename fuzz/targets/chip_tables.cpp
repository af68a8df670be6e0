// A chip sheet's attribute table or an enemy table (one format).
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/stage/chip_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChipSheet sheet;
  ParseChipTable(std::span<const std::uint8_t>(data, size), sheet.attribute);
  EnemyTable enemies;
  ParseChipTable(std::span<const std::uint8_t>(data, size), enemies.spawnFlags);
  return 0;
}
