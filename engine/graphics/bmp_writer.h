#pragma once
// Writes uncompressed Windows bitmaps: frame dumps and generated data.
#include <cstdint>
#include <string>
#include <vector>

struct BmpImage {
  int width = 0;
  int height = 0;
  // 8: `indices` with `palette` (256 entries of 0x00RRGGBB);
  // 24 or 32: `argb`, one value per pixel.
  int bitsPerPixel = 32;
  std::vector<std::uint32_t> argb;  // row-major, top row first
  std::vector<std::uint8_t> indices;
  std::vector<std::uint32_t> palette;
};

// The file's bytes (bottom-up rows, each padded to 4 bytes). Empty when the
// image is inconsistent.
std::vector<std::uint8_t> EncodeBmp(const BmpImage& image);

// Writes through a temporary file renamed into place; false on any failure.
bool WriteBmp(const std::string& path, const BmpImage& image);
