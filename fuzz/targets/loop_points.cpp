// Loop points of a music track: the bytes as a region side file, and as a
// Vorbis comment.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/sound/loop_points.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The player reads at most the scanned bytes of a side file.
  const std::size_t scanned = size < kLoopSideFileScanBytes ? size : kLoopSideFileScanBytes;
  const SideFileLoop loop = ScanLoopSideFile(std::span<const std::uint8_t>(data, scanned));
  double start = 0.0, end = 0.0;
  for (std::uint32_t rate : {1u, 22050u, 44100u}) SideFileLoopSeconds(loop, rate, start, end);
  ParseLoopComment(std::string_view(reinterpret_cast<const char*>(data), size), start, end);
  return 0;
}
