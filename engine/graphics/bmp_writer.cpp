/*
 * Builds a whole bitmap file in memory from a BmpImage and optionally writes it to disk. EncodeBmp
 * first checks that the image's sizes, depth and arrays agree, then sizes the file from the padded
 * row stride and writes the 14-byte file header, the 40-byte info header, the palette of an 8-bit
 * image and finally the rows, bottom row first. WriteBmp only writes when encoding produced bytes.
 */
#include "engine/graphics/bmp_writer.h"

#include "engine/util/atomic_file.h"
#include "engine/util/byte_io.h"

std::vector<std::uint8_t> EncodeBmp(const BmpImage& image) {
  const int bpp = image.bitsPerPixel;
  // Capping each side at 16384 keeps stride times height (at most 65536 × 16384 = 2^30) inside the
  // 32-bit size fields.
  if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384) return {};
  const std::size_t pixelCount = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  if (bpp == 8) {
    if (image.indices.size() != pixelCount || image.palette.size() != 256) return {};
  } else if (bpp == 24 || bpp == 32) {
    if (image.argb.size() != pixelCount) return {};
  } else {
    return {};
  }

  // Row bytes rounded up to a multiple of 4; for example width 5 at 24 bits is 15 bytes, stored as
  // 16.
  const std::size_t stride =
      (static_cast<std::size_t>(image.width) * static_cast<std::size_t>(bpp / 8) + 3) & ~std::size_t{3};
  const std::uint32_t paletteBytes = bpp == 8 ? 1024 : 0;
  // Pixel data starts after both headers and the 256 four-byte palette entries: 1078 for 8-bit
  // images, 54 otherwise.
  const std::uint32_t offset = 14 + 40 + paletteBytes;
  const std::size_t fileSize = offset + stride * static_cast<std::size_t>(image.height);

  ByteWriter out(fileSize);
  out.Text("BM");
  out.U32(static_cast<std::uint32_t>(fileSize));
  out.U32(0);
  out.U32(offset);
  out.U32(40);
  out.U32(static_cast<std::uint32_t>(image.width));
  out.U32(static_cast<std::uint32_t>(image.height));
  out.U16(1);
  out.U16(static_cast<std::uint16_t>(bpp));
  out.U32(0);  // no compression
  out.U32(static_cast<std::uint32_t>(stride * static_cast<std::size_t>(image.height)));
  // 2835 pixels per metre, horizontally and vertically.
  out.U32(2835);
  out.U32(2835);
  out.U32(bpp == 8 ? 256 : 0);
  out.U32(0);
  if (bpp == 8) {
    for (std::uint32_t rgb : image.palette) out.U32(rgb & 0x00FFFFFFu);  // blue, green, red, reserved 0
  }
  // Rows go out bottom-up, so the image's last row is written first.
  for (int y = image.height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    for (int x = 0; x < image.width; ++x) {
      if (bpp == 8) {
        out.U8(image.indices[base + static_cast<std::size_t>(x)]);
        continue;
      }
      const std::uint32_t c = image.argb[base + static_cast<std::size_t>(x)];
      if (bpp == 32) {
        out.U32(c);  // blue, green, red, alpha
      } else {
        // A 24-bit pixel keeps the low three bytes of the ARGB value, and its alpha is dropped.
        out.U16(static_cast<std::uint16_t>(c));  // blue, green
        out.U8(static_cast<std::uint8_t>(c >> 16));
      }
    }
    // Pads the row to the stride with zero bytes, for example one byte for a 5-pixel 24-bit row.
    out.Zeros(stride - (out.size() - rowStart));
  }
  return out.Take();
}

bool WriteBmp(const std::string& path, const BmpImage& image) {
  const std::vector<std::uint8_t> bytes = EncodeBmp(image);
  return !bytes.empty() && WriteFileAtomically(path, bytes);
}
