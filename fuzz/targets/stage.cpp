// A stage file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "game/stage/stage_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A grid of screens is large for the stack.
  auto stage = std::make_unique<CStageData>();
  stage->Parse(std::span<const std::uint8_t>(data, size));
  stage->FreeScreens();
  return 0;
}
