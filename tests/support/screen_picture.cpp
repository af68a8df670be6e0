/*
 * Works out what a 640 x 480 frame should show from demo images, and compares the frame against
 * it. Images are decoded into 0xAARRGGBB pixels, and alpha 0 marks a transparent pixel. A Drawn
 * places part of an image on screen. OpaqueBounds finds where that part covers the screen,
 * Mismatches checks a box of the frame against parts layered over an optional ground image, and
 * ShownPixels counts how much of one colour of a part is visible.
 */
#include "tests/support/screen_picture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/graphics/bmp_decoder.h"
#include "tests/support/demo_data.h"

namespace screen_picture {
namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
// Mask that keeps the RGB bytes, so every comparison ignores alpha.
constexpr std::uint32_t kColour = 0xFFFFFFu;

std::uint32_t FramePixel(std::span<const std::uint32_t> frame, int x, int y) {
  return frame[static_cast<std::size_t>(y) * kFrameWidth + static_cast<std::size_t>(x)];
}

// The part's pixel at screen (x, y), or 0 where it does not reach.
std::uint32_t PartAt(const Drawn& part, int x, int y) {
  // The part is clipped to its own w by h rectangle, and At returns 0 past the image edges.
  const int u = x - part.x, v = y - part.y;
  if (u < 0 || v < 0 || u >= part.w || v >= part.h) return 0;
  return part.image->At(part.sx + u, part.sy + v);
}

}  // namespace

std::uint32_t Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

Image LoadDemoImage(const std::string& relativePath) {
  std::ifstream in(demo_data::Folder() + "/" + relativePath, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  CBmpImage bmp(32);
  // An unreadable file and a failed decode both give an empty Image.
  if (bytes.empty() || !bmp.Decode(bytes)) return {};
  Image image;
  image.width = static_cast<int>(bmp.Width());
  image.height = static_cast<int>(bmp.Height());
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] =
          bmp.Pixel32(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    }
  }
  return image;
}

Box OpaqueBounds(const Drawn& part, int margin) {
  // The box starts inside out (left 640, right 0), so the first opaque pixel sets all four sides.
  // A part with no opaque pixel keeps left > right, and Mismatches then checks nothing. For
  // example, a part at x = 10 whose only opaque column is u = 2, with margin 1, gives left 11 and
  // right 14.
  Box box{kFrameWidth, kFrameHeight, 0, 0};
  for (int v = 0; v < part.h; ++v) {
    for (int u = 0; u < part.w; ++u) {
      if (!part.image->Opaque(part.sx + u, part.sy + v)) continue;
      box.left = std::min(box.left, part.x + u - margin);
      box.top = std::min(box.top, part.y + v - margin);
      box.right = std::max(box.right, part.x + u + 1 + margin);
      box.bottom = std::max(box.bottom, part.y + v + 1 + margin);
    }
  }
  return box;
}

int Mismatches(std::span<const std::uint32_t> frame, const Box& box, std::span<const Drawn> parts,
               const Image* ground) {
  int count = 0;
  // The box is clipped to the frame here, since OpaqueBounds can reach past it by the margin.
  for (int y = std::max(box.top, 0); y < std::min(box.bottom, kFrameHeight); ++y) {
    for (int x = std::max(box.left, 0); x < std::min(box.right, kFrameWidth); ++x) {
      std::uint32_t expected = ground ? ground->At(x, y) : 0;
      for (const Drawn& part : parts) {
        const std::uint32_t p = PartAt(part, x, y);
        // Later parts win where they are opaque, so the parts' order is their drawing order.
        if (p >> 24) expected = p;
      }
      // A pixel that no part and no ground covers opaquely counts as a mismatch whatever the frame
      // holds.
      if ((expected >> 24) == 0 || (FramePixel(frame, x, y) & kColour) != (expected & kColour)) ++count;
    }
  }
  return count;
}

Shown ShownPixels(std::span<const std::uint32_t> frame, const Drawn& part, std::uint32_t colour) {
  Shown shown;
  for (int v = 0; v < part.h; ++v) {
    for (int u = 0; u < part.w; ++u) {
      const std::uint32_t p = part.image->At(part.sx + u, part.sy + v);
      // Only opaque pixels of the requested colour that land on screen are counted; pixels of
      // other colours are ignored.
      if ((p >> 24) == 0 || (p & kColour) != (colour & kColour)) continue;
      const int x = part.x + u, y = part.y + v;
      if (x < 0 || y < 0 || x >= kFrameWidth || y >= kFrameHeight) continue;
      ++shown.pixels;
      if ((FramePixel(frame, x, y) & kColour) != (colour & kColour)) ++shown.hidden;
    }
  }
  return shown;
}

}  // namespace screen_picture
