#include "engine/graphics/bmp_decoder.h"

#include <array>
#include <cstring>

#include "engine/files/file_system.h"
#include "engine/util/byte_io.h"
#include "engine/util/data_refusal.h"

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kMinInfoHeaderBytes = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

bool IsPureGreen(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  return red == 0 && green == 255 && blue == 0;
}

std::uint16_t To16(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  return static_cast<std::uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
}

void Put32(std::uint8_t* out, std::uint32_t argb) { std::memcpy(out, &argb, 4); }
void Put16(std::uint8_t* out, std::uint16_t value) { std::memcpy(out, &value, 2); }

}  // namespace

CBmpImage::CBmpImage(std::uint8_t depth)
    : requestedDepth_(depth == 8 || depth == 16 || depth == 24 || depth == 32 ? depth : 0) {}

std::uint32_t CBmpImage::BytesPerPixel() const {
  switch (depth_) {
    case 8:
      return 1;
    case 16:
      return 2;
    case 24:
    case 32:
      return 4;
    default:
      return 0;
  }
}

bool CBmpImage::Load(const char* path) {
  pixels_.clear();
  packedSize_ = 0;
  std::vector<std::uint8_t> file;
  if (!path || !g_FileSystem.ReadAll(path, file)) return false;
  if (Decode(file)) return true;
  ReportRefusedData(path, refusal_);
  return false;
}

bool CBmpImage::Decode(std::span<const std::uint8_t> file) {
  pixels_.clear();
  packedSize_ = 0;
  refusal_ = nullptr;
  depth_ = 0;
  width_ = height_ = rowLength_ = 0;

  // Every header value is checked against the file before it is used: a file
  // that claims more than it holds is refused like a missing one.
  if (file.size() < kFileHeaderBytes + kMinInfoHeaderBytes) return Refuse("shorter than a bitmap header");
  if (file[0] != 'B' || file[1] != 'M') return Refuse("not a bitmap");
  ByteReader header(file);
  header.Skip(10);  // "BM", the file size and two reserved words
  const std::uint32_t pixelOffset = header.U32();
  const std::uint32_t infoBytes = header.U32();
  const std::uint32_t width = header.U32();
  const std::uint32_t height = header.U32();  // a top-down file's negative height is refused here
  header.Skip(2);                             // planes
  const std::uint16_t bits = header.U16();
  const std::uint32_t compression = header.U32();
  header.Skip(12);  // the image size and the resolution
  const std::uint32_t coloursUsed = header.U32();

  if (infoBytes < kMinInfoHeaderBytes || kFileHeaderBytes + static_cast<std::uint64_t>(infoBytes) > file.size())
    return Refuse("header larger than the file");
  if (bits != 8 && bits != 24 && bits != 32) return Refuse("not 8, 24 or 32 bits per pixel");
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    return Refuse("size out of range (or stored top-down)");
  }
  if (compression != kBiRgb) {
    // 32-bit files from current tools describe their channels with masks;
    // only the plain blue-green-red-alpha order is the same as uncompressed.
    if (bits != 32 || (compression != kBiBitfields && compression != kBiAlphaBitfields)) {
      return Refuse("compressed");
    }
    ByteReader masks(file);
    masks.Skip(kFileHeaderBytes + kMinInfoHeaderBytes);
    const std::uint32_t red = masks.U32(), green = masks.U32(), blue = masks.U32();
    if (!masks.ok()) return Refuse("channel masks missing");
    if (red != 0x00FF0000u || green != 0x0000FF00u || blue != 0x000000FFu)
      return Refuse("channels in an unusual order");
  }
  const std::uint64_t stride = ((static_cast<std::uint64_t>(bits) * width / 8) + 3) & ~std::uint64_t{3};
  if (pixelOffset < kFileHeaderBytes + kMinInfoHeaderBytes ||
      static_cast<std::uint64_t>(pixelOffset) + stride * height > file.size()) {
    return Refuse("pixels beyond the end of the file");
  }

  // The palette follows the info header: 256 entries of blue, green, red,
  // reserved for the classic 40-byte header, as many as the header says used.
  std::array<std::uint32_t, 256> paletteBgr{};  // unused entries read as black
  if (bits == 8) {
    const std::uint64_t paletteStart = kFileHeaderBytes + static_cast<std::uint64_t>(infoBytes);
    const std::uint32_t entries = coloursUsed == 0 ? 256 : coloursUsed;
    if (entries > 256 || paletteStart + 4ull * entries > pixelOffset) return Refuse("bad colour table");
    ByteReader palette(file);
    palette.Skip(static_cast<std::size_t>(paletteStart));
    for (std::uint32_t i = 0; i < entries; ++i) paletteBgr[i] = palette.U32() & 0x00FFFFFFu;
  }

  std::uint8_t depth = requestedDepth_;
  if (depth == 0) depth = static_cast<std::uint8_t>(bits);
  if (depth == 32 && bits <= 24) depth = 24;

  depth_ = depth;
  width_ = width;
  height_ = height;
  rowLength_ = (width + 3) & ~3u;
  const std::size_t outBytesPerPixel = BytesPerPixel();
  pixels_.resize(static_cast<std::size_t>(rowLength_) * height * outBytesPerPixel);
  const std::size_t padding = static_cast<std::size_t>(rowLength_ - width) * outBytesPerPixel;

  const std::size_t sourceBytesPerPixel = bits / 8;
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* source = file.data() + pixelOffset + stride * y;
    std::uint8_t* out = pixels_.data() + static_cast<std::size_t>(height - 1 - y) * rowLength_ * outBytesPerPixel;
    switch (depth) {
      case 8:
        std::memcpy(out, source, width);
        out += width;
        break;
      case 16:
        for (std::uint32_t x = 0; x < width; ++x, out += 2) {
          if (bits == 8) {
            const std::uint8_t index = source[x];
            const std::uint32_t bgr = paletteBgr[index];
            std::uint16_t value = To16(static_cast<std::uint8_t>(bgr), static_cast<std::uint8_t>(bgr >> 8),
                                       static_cast<std::uint8_t>(bgr >> 16));
            if (index != 0) value |= 0x8000;
            Put16(out, value);
          } else {
            const std::uint8_t* p = source + x * sourceBytesPerPixel;
            std::uint16_t value = To16(p[0], p[1], p[2]);
            if (p[0] != 0 || p[1] != 0 || p[2] != 0) value |= 0x8000;
            Put16(out, value);
          }
        }
        break;
      case 24:
        for (std::uint32_t x = 0; x < width; ++x, out += 4) {
          if (bits == 8) {
            const std::uint8_t index = source[x];
            Put32(out, paletteBgr[index] | (index == 0 ? 0u : 0xFF000000u));
          } else {
            const std::uint8_t* p = source + x * sourceBytesPerPixel;
            const std::uint32_t rgb = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                      static_cast<std::uint32_t>(p[2]) << 16;
            Put32(out, rgb | (IsPureGreen(p[0], p[1], p[2]) ? 0u : 0xFF000000u));
          }
        }
        break;
      case 32:
        std::memcpy(out, source, static_cast<std::size_t>(width) * 4);
        out += static_cast<std::size_t>(width) * 4;
        break;
      default:
        break;
    }
    // The row's padding reads as zero pixels (packing and copies read it).
    std::memset(out, 0, padding);
  }
  return true;
}

void CBmpImage::Blit(void* destination, std::uint8_t destinationDepth, std::uint32_t pitchPixels) const {
  Blit(destination, destinationDepth, pitchPixels, SIZE_MAX);
}

namespace {

// Hands out an image's pixels in order, row after row over the full row
// length, from decoded pixels or from runs.
class PixelReader {
 public:
  PixelReader(std::span<const std::uint8_t> data, std::size_t pixelBytes, bool packed)
      : data_(data), pixelBytes_(pixelBytes), packed_(packed) {}

  // The next pixel's bytes; null when the data runs out.
  const std::uint8_t* Next() {
    if (!packed_) {
      if (at_ + pixelBytes_ > data_.size()) return nullptr;
      const std::uint8_t* p = data_.data() + at_;
      at_ += pixelBytes_;
      return p;
    }
    while (left_ == 0) {
      if (at_ + 1 + pixelBytes_ > data_.size()) return nullptr;
      left_ = data_[at_];
      value_ = data_.data() + at_ + 1;
      at_ += 1 + pixelBytes_;
    }
    --left_;
    return value_;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pixelBytes_;
  bool packed_;
  std::size_t at_ = 0;
  std::uint32_t left_ = 0;
  const std::uint8_t* value_ = nullptr;
};

}  // namespace

bool CBmpImage::Blit(void* destination, std::uint8_t destinationDepth, std::uint32_t pitchPixels,
                     std::size_t destinationBytes) const {
  if (!destination || pixels_.empty() || pitchPixels < width_) return false;
  std::size_t pixelBytes = 0;    // what the image holds per pixel
  std::size_t writtenBytes = 0;  // what the destination takes per pixel
  const bool throughTable = destinationDepth == 8;
  if (destinationDepth == 24 || destinationDepth == 32) {
    pixelBytes = writtenBytes = 4;
  } else if (destinationDepth == 16) {
    pixelBytes = writtenBytes = 2;
  } else if (throughTable && colourTable_) {
    pixelBytes = 1;
    writtenBytes = 2;
  }
  // Copying 4-byte pixels out of a 1- or 2-byte image would read past it.
  if (pixelBytes == 0 || pixelBytes != BytesPerPixel()) return false;
  const std::uint64_t needed = (static_cast<std::uint64_t>(height_ - 1) * pitchPixels + width_) * writtenBytes;
  if (needed > destinationBytes) return false;
  auto* out = static_cast<std::uint8_t*>(destination);
  // 16-bit pixels too go one by one over the whole width: copying them as
  // width / 2 pairs would leave an odd-width image's last column holding
  // whatever the texture held before.
  if (!IsPacked() && !throughTable) {
    for (std::uint32_t y = 0; y < height_; ++y) {
      std::memcpy(out + static_cast<std::size_t>(y) * pitchPixels * pixelBytes,
                  pixels_.data() + static_cast<std::size_t>(y) * rowLength_ * pixelBytes, width_ * pixelBytes);
    }
    return true;
  }
  // Runs (or table lookups) go pixel by pixel. Packed data was made by Pack
  // and covers every pixel; should it fall short, the rest stays untouched.
  PixelReader reader(pixels_, pixelBytes, IsPacked());
  for (std::uint32_t y = 0; y < height_; ++y) {
    std::uint8_t* row = out + static_cast<std::size_t>(y) * pitchPixels * writtenBytes;
    for (std::uint32_t x = 0; x < rowLength_; ++x) {
      const std::uint8_t* pixel = reader.Next();
      if (!pixel) return false;
      if (x >= width_) continue;
      if (throughTable)
        Put16(row + static_cast<std::size_t>(x) * 2, (*colourTable_)[*pixel]);
      else
        std::memcpy(row + static_cast<std::size_t>(x) * pixelBytes, pixel, pixelBytes);
    }
  }
  return true;
}

bool CBmpImage::Pack() {
  const std::size_t pixelBytes = BytesPerPixel();
  if (IsPacked() || pixels_.empty() || pixelBytes == 0) return false;
  UninitialisedBytes runs;
  const std::size_t count = pixels_.size() / pixelBytes;
  for (std::size_t i = 0; i < count;) {
    const std::uint8_t* value = pixels_.data() + i * pixelBytes;
    std::size_t length = 1;
    while (length < kMaxRun && i + length < count &&
           std::memcmp(value, pixels_.data() + (i + length) * pixelBytes, pixelBytes) == 0) {
      ++length;
    }
    runs.push_back(static_cast<std::uint8_t>(length));
    runs.insert(runs.end(), value, value + pixelBytes);
    i += length;
  }
  // Runs of one pixel each cost a byte more per pixel: bounded by twice the
  // largest decoded image, far below 32 bits.
  pixels_ = std::move(runs);
  packedSize_ = static_cast<std::uint32_t>(pixels_.size());
  return true;
}

void CBmpImage::CopyFrom(const CBmpImage& other) {
  if (&other == this) return;
  requestedDepth_ = other.requestedDepth_;
  depth_ = other.depth_;
  width_ = other.width_;
  height_ = other.height_;
  rowLength_ = other.rowLength_;
  packedSize_ = other.packedSize_;
  colourTable_ = other.colourTable_;
  pixels_ = other.pixels_;
}

void CBmpImage::SetColourTable(const std::array<std::uint16_t, 256>& table) { colourTable_ = table; }

std::uint32_t CBmpImage::Pixel32(std::uint32_t x, std::uint32_t y) const {
  if (x >= width_ || y >= height_ || BytesPerPixel() != 4 || IsPacked()) return 0;
  std::uint32_t value = 0;
  std::memcpy(&value, pixels_.data() + (static_cast<std::size_t>(y) * rowLength_ + x) * 4, 4);
  return value;
}
