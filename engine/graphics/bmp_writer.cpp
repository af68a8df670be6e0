#include "engine/graphics/bmp_writer.h"

#include "engine/util/atomic_file.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const BmpImage& image) {
  const int bpp = image.bitsPerPixel;
  if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384) return {};
  const std::size_t pixelCount = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  if (bpp == 8) {
    if (image.indices.size() != pixelCount || image.palette.size() != 256) return {};
  } else if (bpp == 24 || bpp == 32) {
    if (image.argb.size() != pixelCount) return {};
  } else {
    return {};
  }

  const std::size_t stride =
      (static_cast<std::size_t>(image.width) * static_cast<std::size_t>(bpp / 8) + 3) & ~std::size_t{3};
  const std::uint32_t paletteBytes = bpp == 8 ? 1024 : 0;
  const std::uint32_t offset = 14 + 40 + paletteBytes;
  const std::size_t fileSize = offset + stride * static_cast<std::size_t>(image.height);

  std::vector<std::uint8_t> out;
  out.reserve(fileSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(fileSize));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(image.width));
  Put32(out, static_cast<std::uint32_t>(image.height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bpp));
  Put32(out, 0);  // no compression
  Put32(out, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(image.height)));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, bpp == 8 ? 256 : 0);
  Put32(out, 0);
  if (bpp == 8) {
    for (std::uint32_t rgb : image.palette) {
      out.push_back(static_cast<std::uint8_t>(rgb));
      out.push_back(static_cast<std::uint8_t>(rgb >> 8));
      out.push_back(static_cast<std::uint8_t>(rgb >> 16));
      out.push_back(0);
    }
  }
  for (int y = image.height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    for (int x = 0; x < image.width; ++x) {
      if (bpp == 8) {
        out.push_back(image.indices[base + static_cast<std::size_t>(x)]);
        continue;
      }
      const std::uint32_t c = image.argb[base + static_cast<std::size_t>(x)];
      out.push_back(static_cast<std::uint8_t>(c));
      out.push_back(static_cast<std::uint8_t>(c >> 8));
      out.push_back(static_cast<std::uint8_t>(c >> 16));
      if (bpp == 32) out.push_back(static_cast<std::uint8_t>(c >> 24));
    }
    while (out.size() - rowStart < stride) out.push_back(0);
  }
  return out;
}

bool WriteBmp(const std::string& path, const BmpImage& image) {
  const std::vector<std::uint8_t> bytes = EncodeBmp(image);
  return !bytes.empty() && WriteFileAtomically(path, bytes);
}
