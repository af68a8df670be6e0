// "config.dat" with the built-in key maps, written as its own 96 bytes so the
// game's reader is checked against an independent writer.
#include <cstdint>
#include <vector>

#include "tools/mkdata/content.h"

namespace mkdata {
namespace {

void PutRecord(std::vector<std::uint8_t>& out, std::int8_t device, const std::int32_t (&codes)[11]) {
  out.push_back(static_cast<std::uint8_t>(device));
  out.insert(out.end(), 3, 0);
  for (std::int32_t code : codes)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(code) >> (8 * i)));
}

std::vector<std::uint8_t> DefaultConfigFile() {
  std::vector<std::uint8_t> out;
  // Keyboard: arrow keys, then Z (jump), X (fire), A (menu).
  PutRecord(out, -1, {200, 208, 203, 205, 44, 45, 30, 0, 0, 0, 0});
  // The first controller steers with its stick; buttons 0, 1, 2.
  PutRecord(out, 0, {0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0});
  return out;
}

}  // namespace

void AddConfig(ContentSet& set) { set.Add("config.dat", DefaultConfigFile()); }

}  // namespace mkdata
