/*
 * Stores the canvas as a row-major vector of 0xAARRGGBB pixels, width_ * height_ long. All drawing
 * ends in the bounds-checked Set, so parts of shapes off the canvas are simply dropped.
 * Rectangles, outlines, bands and glyph blocks all go through FillRect. Text looks each character
 * up in the built-in font table through RowsOf and paints one scaled block per set bit. The BMP
 * writers turn pixels_ into a BmpImage for EncodeBmp; ToBmp tries the palette form first and falls
 * back to 24 bits.
 */
#include "tools/mkdata/canvas.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/graphics/bmp_writer.h"

namespace mkdata {
namespace {

// One font entry: the character and its seven rows, top row first, using the five low bits of each
// byte.
struct GlyphRows {
  char c;
  std::array<std::uint8_t, 7> rows;  // bit 4 is the leftmost column
};

// Scanned linearly by RowsOf; a character missing here is drawn with RowsOf's fallback rows.
constexpr GlyphRows kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'"', {0x0A, 0x0A, 0, 0, 0, 0, 0}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'\'', {0x04, 0x04, 0, 0, 0, 0, 0}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'*', {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {';', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'_', {0, 0, 0, 0, 0, 0, 0x1F}},
};

const std::array<std::uint8_t, 7>& RowsOf(char c) {
  static constexpr std::array<std::uint8_t, 7> kUnknown = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};
  // Letters are folded to upper case, since the table only holds upper-case letters.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const GlyphRows& g : kFont) {
    if (g.c == c) return g.rows;
  }
  return kUnknown;
}

// Any non-zero alpha counts as opaque; only alpha 0 is transparent.
bool IsOpaque(std::uint32_t colour) { return (colour >> 24) != 0; }

}  // namespace

// Sizes below 1 are raised to 1, so Canvas(0, 0) is a 1 x 1 canvas and pixels_ is never empty.
Canvas::Canvas(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

std::uint32_t Canvas::At(int x, int y) const {
  // Reading outside the canvas gives a transparent pixel instead of failing.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kClear;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Canvas::Set(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
}

void Canvas::FillRect(int x, int y, int w, int h, std::uint32_t colour) {
  // Clips the rectangle to the canvas. A zero or negative w or h leaves x1 <= x0 or y1 <= y0, and
  // nothing is drawn.
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_);
  const int y1 = std::min(y + h, height_);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) Set(px, py, colour);
  }
}

// Four bands of the given thickness along the edges, each kept inside the w x h box; the corners
// are painted twice.
void Canvas::Outline(int x, int y, int w, int h, std::uint32_t colour, int thickness) {
  FillRect(x, y, w, thickness, colour);
  FillRect(x, y + h - thickness, w, thickness, colour);
  FillRect(x, y, thickness, h, colour);
  FillRect(x + w - thickness, y, thickness, h, colour);
}

void Canvas::FillCircle(int centreX, int centreY, int radius, std::uint32_t colour) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      // Includes every pixel whose distance from the centre is at most radius, so radius 0 sets
      // one pixel. A negative radius draws nothing.
      if (dx * dx + dy * dy <= radius * radius) Set(centreX + dx, centreY + dy, colour);
    }
  }
}

// Tests each pixel of the clipped bounding box against the three edge functions. A pixel is inside
// when all three have the same sign, which accepts both vertex orders; pixels exactly on an edge
// count as inside.
void Canvas::FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, std::uint32_t colour) {
  const int minX = std::max(std::min({x0, x1, x2}), 0);
  const int maxX = std::min(std::max({x0, x1, x2}), width_ - 1);
  const int minY = std::max(std::min({y0, y1, y2}), 0);
  const int maxY = std::min(std::max({y0, y1, y2}), height_ - 1);
  auto edge = [](long ax, long ay, long bx, long by, long px, long py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      const long e0 = edge(x0, y0, x1, y1, x, y);
      const long e1 = edge(x1, y1, x2, y2, x, y);
      const long e2 = edge(x2, y2, x0, y0, x, y);
      if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) Set(x, y, colour);
    }
  }
}

void Canvas::Bands(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom, int bands) {
  // The step count is forced to at least 1, which avoids dividing by zero below.
  bands = std::max(bands, 1);
  auto mix = [&](int shift, int i) {
    const int a = static_cast<int>((top >> shift) & 0xFF);
    const int b = static_cast<int>((bottom >> shift) & 0xFF);
    // Interpolates one 8-bit channel linearly. Example: from red 0 to 255 in 4 bands gives 0, 85,
    // 170, 255. A single band uses the top colour.
    return static_cast<std::uint32_t>(bands == 1 ? a : a + (b - a) * i / (bands - 1));
  };
  for (int i = 0; i < bands; ++i) {
    // The alpha of top and bottom is ignored; every band is opaque.
    const std::uint32_t colour = 0xFF000000u | mix(16, i) << 16 | mix(8, i) << 8 | mix(0, i);
    // Band edges come from integer division, so the bands tile h exactly. Example: h 10 in 4 bands
    // starts at 0, 2, 5 and 7, giving heights 2, 3, 2 and 3.
    const int bandTop = y + h * i / bands;
    const int bandBottom = y + h * (i + 1) / bands;
    FillRect(x, bandTop, w, bandBottom - bandTop, colour);
  }
}

void Canvas::Glyph(int x, int y, char c, std::uint32_t colour, int scale) {
  const auto& rows = RowsOf(c);
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int col = 0; col < kGlyphWidth; ++col) {
      // Column 0 tests bit 0x10 and column 4 tests bit 0x01, so the leftmost column comes from the
      // highest of the five bits.
      if (rows[static_cast<std::size_t>(row)] & (0x10 >> col))
        FillRect(x + col * scale, y + row * scale, scale, scale, colour);
    }
  }
}

void Canvas::Text(int x, int y, std::string_view text, std::uint32_t colour, int scale, std::uint32_t outline) {
  scale = std::max(scale, 1);
  // The outline is drawn first, as the whole string shifted to all nine offsets within one pixel,
  // including zero. The text is then drawn on top. The offset is one pixel at any scale.
  if (IsOpaque(outline)) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        int penX = x + dx;
        for (char c : text) {
          Glyph(penX, y + dy, c, outline, scale);
          penX += kGlyphAdvance * scale;
        }
      }
    }
  }
  for (char c : text) {
    Glyph(x, y, c, colour, scale);
    x += kGlyphAdvance * scale;
  }
}

void Canvas::TextCentred(int centreX, int y, std::string_view text, std::uint32_t colour, int scale,
                         std::uint32_t outline) {
  // Half the width of the ink: the trailing spacing column is not counted, as in TextWidth.
  Text(centreX - TextWidth(text, scale) / 2, y, text, colour, scale, outline);
}

int Canvas::TextWidth(std::string_view text, int scale) {
  if (text.empty()) return 0;
  scale = std::max(scale, 1);
  // The advance of every character minus the last spacing column. Example: "AB" at scale 2 is (2 *
  // 6 - 1) * 2 = 22 pixels.
  return (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

std::vector<std::uint8_t> Canvas::ToBmp8() const {
  BmpImage image;
  image.width = width_;
  image.height = height_;
  image.bitsPerPixel = 8;
  image.palette.assign(256, 0);
  // Index 0 is reserved for every transparent pixel; opaque colours take indices 1 to 255.
  image.palette[0] = 0x0000FF00u;  // shows as the green key in viewers; index 0 is what makes it transparent
  std::map<std::uint32_t, std::uint8_t> indexOf;
  image.indices.reserve(pixels_.size());
  for (std::uint32_t colour : pixels_) {
    if (!IsOpaque(colour)) {
      image.indices.push_back(0);
      continue;
    }
    const std::uint32_t rgb = colour & 0x00FFFFFFu;
    auto found = indexOf.find(rgb);
    if (found == indexOf.end()) {
      // The 256th distinct opaque colour does not fit; the empty result makes ToBmp fall back to
      // 24 bits.
      if (indexOf.size() >= 255) return {};
      // Indices follow the order of first appearance: the first opaque colour met gets 1, the next
      // new one 2.
      const auto index = static_cast<std::uint8_t>(indexOf.size() + 1);
      found = indexOf.emplace(rgb, index).first;
      image.palette[index] = rgb;
    }
    image.indices.push_back(found->second);
  }
  return EncodeBmp(image);
}

std::vector<std::uint8_t> Canvas::ToBmp24() const {
  BmpImage image;
  image.width = width_;
  image.height = height_;
  image.bitsPerPixel = 24;
  image.argb.reserve(pixels_.size());
  for (std::uint32_t colour : pixels_) {
    std::uint32_t rgb = colour & 0x00FFFFFFu;
    // Pure green is the transparency key of 24-bit images: keep opaque green just off it.
    if (IsOpaque(colour) && rgb == 0x0000FF00u) rgb = 0x0000FE00u;
    // Alpha is dropped; transparent pixels are written as the green key whatever their RGB was.
    image.argb.push_back(IsOpaque(colour) ? rgb : 0x0000FF00u);
  }
  return EncodeBmp(image);
}

std::vector<std::uint8_t> Canvas::ToBmp32() const {
  BmpImage image;
  image.width = width_;
  image.height = height_;
  image.bitsPerPixel = 32;
  // Pixels go through unchanged, alpha included.
  image.argb = pixels_;
  return EncodeBmp(image);
}

std::vector<std::uint8_t> Canvas::ToBmp() const {
  std::vector<std::uint8_t> bytes = ToBmp8();
  return bytes.empty() ? ToBmp24() : bytes;
}

}  // namespace mkdata
