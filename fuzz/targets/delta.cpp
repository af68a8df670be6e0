// A delta stream of the patch installer, rebuilding a target from a source.
// Input: the source length (2 bytes), the target size (2 bytes), the source,
// then the stream.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "patcher/patch_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t sourceSize = data[0] | data[1] << 8;
  const std::size_t targetSize = data[2] | data[3] << 8;
  if (size - 4 < sourceSize) return 0;
  const std::span<const std::uint8_t> source(data + 4, sourceSize);
  const std::span<const std::uint8_t> delta(data + 4 + sourceSize, size - 4 - sourceSize);
  std::vector<std::uint8_t> target(targetSize);
  decode(source, delta, target, nullptr);
  return 0;
}
