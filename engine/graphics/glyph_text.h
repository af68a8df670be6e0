#pragma once
// Text rasterised into a pixel buffer with a system font, so that a texture
// can be made from a string. Fonts are found through fontconfig by family
// name and the Japanese language (a monospace family when no name is set)
// and drawn with FreeType as 17-level grey glyphs.
//
// Texts are Shift-JIS byte strings: a byte 0x81-0x9F or 0xE0-0xFE starts a
// two-byte (full-width) character, every other byte is a half-width one.
// Utf8ToShiftJis converts the program's own UTF-8 strings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_token.h"

// The Shift-JIS bytes of a UTF-8 string; nothing when it holds a character
// the code page lacks or is not valid UTF-8.
std::optional<std::string> Utf8ToShiftJis(std::string_view utf8);

class CGlyphFont {
 public:
  static constexpr int kMaxHeight = 256;
  static constexpr int kMaxFaceName = 64;

  explicit CGlyphFont(plat::WindowToken window = {});
  ~CGlyphFont();
  CGlyphFont(const CGlyphFont&) = delete;
  CGlyphFont& operator=(const CGlyphFont&) = delete;

  // Face name (cut to 63 bytes), height in pixels (1 ... 256) and the colour
  // text starts in.
  void SetFont(const char* face, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Where lines wrap (pen x), how many lines may be used, and the extra
  // pixels between characters and between lines.
  void SetLayout(int wrapWidth, int maxLines, int charGap, int lineGap);

  // Finds and opens the face at the set height. False when no font is found.
  bool Open();
  void Close();
  bool IsOpen() const { return face_ != nullptr; }

  // Rasterises one character (a Shift-JIS code: one byte, or lead byte × 256
  // + trail byte) into the glyph buffer. False when it cannot be converted or
  // drawn; the buffer is then empty.
  bool LoadGlyph(std::uint32_t code);

  // Draws `text` (Shift-JIS, NUL-terminated or ending with the view) into a
  // buffer of width × height pixels of 32 bits (A8R8G8B8) or 16 bits
  // (A1R5G5B5), `pitch` bytes per row. The buffer is cleared first. False
  // when the font cannot be opened, the size or depth is not one drawn here,
  // or the buffer is too small for the rows.
  bool Render(std::string_view text, void* destination, int width, int height, int bitsPerPixel, int pitch,
              std::size_t destinationBytes);
  // The pixels a 32-bit rendering of `text` reaches: the furthest pen x plus
  // one and the lines used, so that nothing is cut off.
  void Measure(std::string_view text, int* width, int* height) const;

  int Height() const { return height_; }
  int Ascent() const { return ascent_; }
  int GlyphWidth() const { return glyphWidth_; }
  int GlyphHeight() const { return glyphHeight_; }
  // Where the current glyph's top-left pixel lies from the pen: x from the
  // pen, y from the top of the line.
  int GlyphOriginX() const { return originX_; }
  int GlyphOriginY() const { return originY_; }
  // Coverage 0 ... 16 of the current glyph; 0 outside it.
  int Coverage(int x, int y) const;

 private:
  struct Layout;
  template <typename Plot>
  void Walk(std::string_view text, int width, int height, bool escapes, Plot&& plot) const;

  plat::WindowToken window_;
  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  std::vector<std::uint8_t> glyph_;
  int glyphWidth_ = 0;
  int glyphHeight_ = 0;
  int glyphPitch_ = 0;
  std::uint8_t red_ = 255, green_ = 255, blue_ = 255;
  int ascent_ = 0;
  int originX_ = 0;
  int originY_ = 0;  // ascent minus the glyph's top
  std::string faceName_;
  int height_ = 16;
  int lineGap_ = 0;
  int charGap_ = 0;
  int wrapWidth_ = 0;
  int maxLines_ = 0;
};
