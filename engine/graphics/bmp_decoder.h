#pragma once
// Decodes uncompressed Windows bitmaps (8, 24 and 32 bits per pixel, stored
// bottom-up) read through g_FileSystem, with the game's transparency rules:
// pure green (0, 255, 0) in 24-bit files, palette index 0 in 8-bit files and
// the stored alpha of 32-bit files. Rows come out top-down. A decoded image
// can also be kept run-length packed and copied out from the runs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/util/uninitialised_bytes.h"

class CBmpImage {
 public:
  // Largest width or height accepted; larger headers are refused as corrupt.
  static constexpr std::uint32_t kMaxSide = 8192;

  // `depth`: the requested bits per pixel (8, 16, 24 or 32; anything else
  // means the file's own depth).
  explicit CBmpImage(std::uint8_t depth = 0);

  // Reads and decodes the file; false (and no pixels) for a missing file or
  // one that is not a bitmap this decoder can read safely, which is also
  // reported on stderr with the reason.
  bool Load(const char* path);
  // The same for a file already in memory.
  bool Decode(std::span<const std::uint8_t> file);

  // Copies the pixels (decoded or packed) into a locked texture level whose
  // rows are `pitchPixels` pixels apart: destination depth 24 or 32 copies
  // 32-bit pixels, 16 copies 16-bit ones, and 8 converts an 8-bit image's
  // indices through the colour table into 16-bit pixels. Nothing happens
  // when the destination depth does not match the pixel size, for an 8-bit
  // destination without a colour table, or for depths below 8 or above 32.
  void Blit(void* destination, std::uint8_t destinationDepth, std::uint32_t pitchPixels) const;
  // As above, refusing (false) a destination of `destinationBytes` that the
  // copy would overrun.
  bool Blit(void* destination, std::uint8_t destinationDepth, std::uint32_t pitchPixels,
            std::size_t destinationBytes) const;

  // Replaces the decoded pixels by (count, pixel) runs of at most
  // kMaxRun pixels each, read row after row over the rows' full length.
  // False when there is nothing decoded to pack.
  bool Pack();
  bool IsPacked() const { return packedSize_ != 0; }
  // Bytes of run data; 0 for a decoded image.
  std::uint32_t PackedSize() const { return packedSize_; }
  static constexpr std::uint32_t kMaxRun = 255;

  // Takes a copy of another image: its size, depth, pixels (decoded or
  // packed) and colour table.
  void CopyFrom(const CBmpImage& other);

  // The 16-bit (X1R5G5B5) colour of each 8-bit index, used when an 8-bit
  // image is copied to an 8-bit destination. Load never sets it.
  void SetColourTable(const std::array<std::uint16_t, 256>& table);
  void ClearColourTable() { colourTable_.reset(); }
  bool HasColourTable() const { return colourTable_.has_value(); }

  // After Load: the depth of the decoded pixels (8: 1 byte per pixel, 16:
  // X1R5G5B5, 24 and 32: four bytes B, G, R, A in memory).
  std::uint8_t Depth() const { return depth_; }
  std::uint32_t Width() const { return width_; }
  std::uint32_t Height() const { return height_; }
  // Distance between decoded rows in pixels: the width rounded up to 4.
  std::uint32_t RowLength() const { return rowLength_; }
  std::uint32_t BytesPerPixel() const;
  // The decoded pixels (the run data of a packed image).
  std::span<const std::uint8_t> Pixels() const { return pixels_; }
  // The pixel at (x, y) of a decoded depth-24 or depth-32 image as
  // 0xAARRGGBB; 0 outside the image, at another depth or when packed.
  std::uint32_t Pixel32(std::uint32_t x, std::uint32_t y) const;
  // Why the last Decode refused its file; null after a success.
  const char* RefusalReason() const { return refusal_; }

 private:
  bool Refuse(const char* reason) {
    refusal_ = reason;
    return false;
  }
  std::uint8_t requestedDepth_ = 0;
  std::uint8_t depth_ = 0;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::uint32_t rowLength_ = 0;
  std::uint32_t packedSize_ = 0;
  const char* refusal_ = nullptr;
  std::optional<std::array<std::uint16_t, 256>> colourTable_;
  // Decoded pixels, rowLength_ apart; after Pack the run data instead.
  // Decoding writes every byte (the padding at each row's end too), so the
  // buffer is not zero-filled first.
  UninitialisedBytes pixels_;
};
