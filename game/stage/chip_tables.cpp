#include "game/stage/chip_tables.h"

#include <cstdio>
#include <vector>

#include "engine/files/file_system.h"
#include "game/world/byte_reader.h"

bool ParseChipTable(std::span<const std::uint8_t> bytes, std::uint32_t (&table)[kChipTableEntries]) {
  if (bytes.size() != kChipTableBytes) return false;
  ByteReader in(bytes);
  for (auto& v : table) v = in.U32();
  return true;
}

bool ReadChipTable(const char* path, std::uint32_t (&table)[kChipTableEntries]) {
  std::vector<std::uint8_t> bytes;
  if (!g_FileSystem.ReadAll(path, bytes)) return false;
  if (!ParseChipTable(bytes, table)) {
    std::fprintf(stderr, "table refused (not %zu bytes): %s\n", kChipTableBytes, path);
    return false;
  }
  return true;
}
