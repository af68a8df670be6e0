/*
 * Saves the platform's current frame as a 24-bit bitmap by copying its pixels into a BmpImage for
 * the bitmap writer.
 */
#include "engine/graphics/frame_dump.h"

#include "engine/graphics/bmp_writer.h"
#include "platform/frame_buffer.h"

bool WriteFrameDump(const std::string& path) {
  BmpImage image;
  image.width = plat::kFrameWidth;
  image.height = plat::kFrameHeight;
  image.bitsPerPixel = 24;
  const auto pixels = plat::FramePixels();
  image.argb.assign(pixels.begin(), pixels.end());
  return WriteBmp(path, image);
}
