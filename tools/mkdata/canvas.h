#pragma once
// A small drawing surface for generated images: flat-coloured shapes,
// outlines and a built-in 5 x 7 glyph font, saved as BMP files the game reads.
#include <cstdint>
#include <string_view>
#include <vector>

namespace mkdata {

// Colours are 0xAARRGGBB; alpha 0 is a transparent pixel, anything else opaque.
inline constexpr std::uint32_t kClear = 0x00000000u;

inline constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

class Canvas {
 public:
  // Glyph cell of the built-in font at scale 1: 5 x 7 pixels plus one of spacing.
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kGlyphAdvance = 6;

  Canvas(int width, int height, std::uint32_t fill = kClear);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t At(int x, int y) const;

  // Everything is clipped to the canvas.
  void Set(int x, int y, std::uint32_t colour);
  void FillRect(int x, int y, int w, int h, std::uint32_t colour);
  void Outline(int x, int y, int w, int h, std::uint32_t colour, int thickness = 1);
  void FillCircle(int centreX, int centreY, int radius, std::uint32_t colour);
  void FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, std::uint32_t colour);
  // Horizontal bands stepping from `top` to `bottom` colour (flat, no dithering).
  void Bands(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom, int bands);

  // Text in the built-in font (letters are drawn upper-case); each font pixel
  // becomes a scale x scale block. An outline colour other than kClear rings
  // every glyph pixel one pixel wide.
  void Text(int x, int y, std::string_view text, std::uint32_t colour, int scale = 1, std::uint32_t outline = kClear);
  void TextCentred(int centreX, int y, std::string_view text, std::uint32_t colour, int scale = 1,
                   std::uint32_t outline = kClear);
  static int TextWidth(std::string_view text, int scale = 1);

  // The image as a BMP file. ToBmp picks 8 bits when at most 255 opaque
  // colours are used (transparent pixels take palette index 0), else 24 bits
  // (transparent pixels become the pure green key). ToBmp32 keeps alpha as is.
  std::vector<std::uint8_t> ToBmp() const;
  std::vector<std::uint8_t> ToBmp8() const;  // empty when more than 255 opaque colours
  std::vector<std::uint8_t> ToBmp24() const;
  std::vector<std::uint8_t> ToBmp32() const;

 private:
  void Glyph(int x, int y, char c, std::uint32_t colour, int scale);

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace mkdata
