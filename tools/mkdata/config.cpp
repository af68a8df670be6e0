// "config.dat" with the built-in key maps, written as its own 96 bytes so the
// game's reader is checked against an independent writer.
#include <cstdint>
#include <vector>

#include "engine/util/byte_io.h"
#include "tools/mkdata/content.h"

namespace mkdata {
namespace {

void PutRecord(ByteWriter& out, std::int8_t device, const std::int32_t (&codes)[11]) {
  out.Put(device);
  out.Zeros(3);
  for (std::int32_t code : codes) out.I32(code);
}

std::vector<std::uint8_t> DefaultConfigFile() {
  ByteWriter out;
  // Keyboard: arrow keys, then Z (jump), X (fire), A (menu).
  PutRecord(out, -1, {200, 208, 203, 205, 44, 45, 30, 0, 0, 0, 0});
  // The first controller steers with its stick; buttons 0, 1, 2.
  PutRecord(out, 0, {0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0});
  return out.Take();
}

}  // namespace

void AddConfig(ContentSet& set) { set.Add("config.dat", DefaultConfigFile()); }

}  // namespace mkdata
