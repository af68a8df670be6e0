#pragma once
// What a screen must show, worked out from the images of the demo data set:
// an image decoded as the game decodes it, and the comparison of a stretch
// of a frame against the images drawn there.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace screen_picture {

// 0xAARRGGBB pixels; a transparent pixel has alpha 0.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool Empty() const { return pixels.empty(); }
  // 0 (transparent) outside the image.
  std::uint32_t At(int x, int y) const;
  bool Opaque(int x, int y) const { return (At(x, y) >> 24) != 0; }
};

// A file of the generated data set's loose tree ("data/system/0002.bmp"),
// decoded; empty when it cannot be read.
Image LoadDemoImage(const std::string& relativePath);

// The rectangle (sx, sy, w, h) of an image drawn 1:1 with its top-left
// corner at (x, y) of the screen.
struct Drawn {
  const Image* image = nullptr;
  int sx = 0, sy = 0, w = 0, h = 0;
  int x = 0, y = 0;
};

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// Where `part` is opaque on the screen, with `margin` pixels around it.
Box OpaqueBounds(const Drawn& part, int margin = 0);

// The pixels of `box` (clipped to the 640 x 480 frame) where `frame` differs
// (in colour, alpha ignored) from `parts` drawn in order over `ground` (a
// full-screen image; null: every pixel of the box must come from the parts).
int Mismatches(std::span<const std::uint32_t> frame, const Box& box, std::span<const Drawn> parts, const Image* ground);

// The opaque pixels of `part` whose colour is `colour` (alpha ignored), and
// how many of them the frame does not show in that colour.
struct Shown {
  int pixels = 0;
  int hidden = 0;
};
Shown ShownPixels(std::span<const std::uint32_t> frame, const Drawn& part, std::uint32_t colour);

}  // namespace screen_picture
