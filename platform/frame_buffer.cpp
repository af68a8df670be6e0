#include "platform/frame_buffer.h"

#include <vector>

namespace plat {

std::span<std::uint32_t> FramePixels() {
  static std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, 0xFF000000u);
  return pixels;
}

}  // namespace plat
