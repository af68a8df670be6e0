/*
 * Loads a 64-entry table of 32-bit values. ReadChipTable fetches the whole file, and
 * ParseChipTable checks its size before writing any entry, so a refused file leaves the table as
 * it was.
 */
#include "game/stage/chip_tables.h"

#include <vector>

#include "engine/files/file_system.h"
#include "engine/util/byte_io.h"
#include "engine/util/data_refusal.h"

bool ParseChipTable(std::span<const std::uint8_t> bytes, std::uint32_t (&table)[kChipTableEntries]) {
  if (bytes.size() != kChipTableBytes) return false;
  ByteReader in(bytes);
  // The entries are 64 values of four bytes each, so the size check covers every read.
  for (auto& v : table) v = in.U32();
  return true;
}

bool ReadChipTable(const char* path, std::uint32_t (&table)[kChipTableEntries]) {
  std::vector<std::uint8_t> bytes;
  if (!g_FileSystem.ReadAll(path, bytes)) return false;
  if (!ParseChipTable(bytes, table)) {
    ReportRefusedData(path, "not 256 bytes");
    return false;
  }
  return true;
}
