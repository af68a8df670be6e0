// A sprite bank's pattern file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/world/pattern_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A bank of 256 images: frames may name 0 ... 255.
  ParsePatternFile(std::span<const std::uint8_t>(data, size), 256);
  return 0;
}
