// A bitmap: decoded as the texture loader decodes it, then copied into a
// texture-sized buffer both as decoded and as run-length packed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/graphics/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CBmpImage image(32);
  if (!image.Decode(std::span<const std::uint8_t>(data, size))) return 0;
  const std::size_t pitch = image.RowLength();
  std::vector<std::uint8_t> texture(pitch * image.Height() * image.BytesPerPixel());
  image.Blit(texture.data(), 32, static_cast<std::uint32_t>(pitch), texture.size());
  if (image.Pack()) image.Blit(texture.data(), 32, static_cast<std::uint32_t>(pitch), texture.size());
  return 0;
}
