/*
 * Measures and draws Shift-JIS text into a pixel buffer, using a face chosen by fontconfig and
 * rasterised by FreeType. Walk lays the text out character by character, handling escapes,
 * wrapping and line limits, and hands each drawn character to a callback object: Measure's only
 * records how far the pen reaches, while Render's loads each glyph and blends it into the buffer.
 * Render opens the face, draws and closes it again, so LoadGlyph and Coverage have a glyph to work
 * on only between Open and Close. Each glyph is held as coverage levels 0 to 16.
 */
#include "engine/graphics/glyph_text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A glyph larger than this many pixels a side is refused rather than
// allocated: no face draws one at the heights allowed.
constexpr int kMaxGlyphSide = 4 * CGlyphFont::kMaxHeight;
// The Shift-JIS full-width space, which Walk moves the pen over without drawing, like ' '.
constexpr std::uint32_t kFullWidthSpace = 0x8140;

// Converts between code pages with iconv; nothing on any failure.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Room for four output bytes per input byte plus a margin; converting one Shift-JIS byte to
  // UTF-32 needs exactly four.
  std::string out(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  // Input left unconverted, such as a cut-off multibyte sequence, also counts as a failure.
  if (r == static_cast<std::size_t>(-1) || srcLeft != 0) return std::nullopt;
  out.resize(out.size() - dstLeft);
  return out;
}

// A byte in these ranges joins the byte after it to form one two-byte code.
bool IsLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFE); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;  // any other character counts as 0
}

// The file of the face fontconfig picks for a family name ("monospace" when
// the name is empty). The font asked for is fixed pitch with the Shift-JIS
// character set, which on this system means a monospaced face that covers
// Japanese; empty when there is none.
std::string FindFontFile(const std::string& faceName, int* index) {
  if (!FcInit()) return {};
  const std::string family = faceName.empty() ? std::string("monospace") : faceName;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return {};
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  // The configuration and default substitutions must be applied to the pattern before FcFontMatch.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    int faceIndex = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      file = reinterpret_cast<const char*>(path);
      // Files holding a single face report no index, so 0 is used. `index` is written only when a
      // file was found.
      if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
      *index = faceIndex;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

// Nothing is returned when any character has no CP932 form.
std::optional<std::string> Utf8ToShiftJis(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8); }

// One character placed by the layout: its code, where its line starts and
// the pen, and the colour it is drawn in.
struct CGlyphFont::Layout {
  std::uint32_t code;
  int penX;
  int penY;
  std::uint8_t red, green, blue;
};

CGlyphFont::CGlyphFont(plat::WindowToken window) : window_(window) {}

CGlyphFont::~CGlyphFont() { Close(); }

void CGlyphFont::SetFont(const char* face, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // A null face gives an empty name, which FindFontFile replaces by "monospace". Longer names are
  // cut to kMaxFaceName − 1 characters, and the height is clamped to 1..kMaxHeight.
  faceName_ = face ? std::string(face).substr(0, kMaxFaceName - 1) : std::string();
  height_ = std::clamp(height, 1, kMaxHeight);
  red_ = red;
  green_ = green;
  blue_ = blue;
}

void CGlyphFont::SetLayout(int wrapWidth, int maxLines, int charGap, int lineGap) {
  wrapWidth_ = wrapWidth;
  maxLines_ = maxLines;
  charGap_ = charGap;
  lineGap_ = lineGap;
}

bool CGlyphFont::Open() {
  // Closing first keeps a second Open from leaking the previous face and library.
  Close();
  int index = 0;
  const std::string file = FindFontFile(faceName_, &index);
  if (file.empty()) return false;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  // The height is the whole cell, ascent plus descent, as a system font's
  // height is given.
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
  // FreeType sizes are in 26.6 fixed point, so a height of 16 pixels is requested as 1024.
  request.height = static_cast<FT_Long>(height_) * 64;
  // On failure, whatever was created is freed and face_ and library_ stay null.
  if (FT_New_Face(library, file.c_str(), index, &face) != 0 || FT_Request_Size(face, &request) != 0) {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return false;
  }
  library_ = library;
  face_ = face;
  // The ascender is in 26.6 fixed point; shifting by 6 gives whole pixels.
  ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);
  return true;
}

void CGlyphFont::Close() {
  glyph_.clear();
  glyphWidth_ = glyphHeight_ = glyphPitch_ = 0;
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
  face_ = nullptr;
  library_ = nullptr;
}

bool CGlyphFont::LoadGlyph(std::uint32_t code) {
  // Cleared first so that any failure below leaves an empty glyph, whose Coverage is 0 everywhere.
  glyph_.clear();
  glyphWidth_ = glyphHeight_ = glyphPitch_ = 0;
  originX_ = originY_ = 0;
  if (!face_ || code > 0xFFFF) return false;
  std::string bytes;
  // Two-byte codes are passed high byte first, so 0x82A0 becomes the bytes 0x82, 0xA0. The bytes
  // must convert to exactly one code point.
  if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
  bytes.push_back(static_cast<char>(code & 0xFF));
  const auto utf32 = Convert("UTF-32LE", "CP932", bytes);
  if (!utf32 || utf32->size() != 4) return false;
  std::uint32_t codePoint = 0;
  std::memcpy(&codePoint, utf32->data(), 4);

  FT_Face face = static_cast<FT_Face>(face_);
  if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0) return false;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  // A blank glyph succeeds with an empty bitmap and origin 0.
  if (width <= 0 || rows <= 0) return true;  // a blank glyph
  if (width > kMaxGlyphSide || rows > kMaxGlyphSide || !bitmap.buffer) return false;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;

  glyphWidth_ = width;
  glyphHeight_ = rows;
  glyphPitch_ = width;
  glyph_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 0);
  // Scales grey values to 0..16 with rounding: with 256 greys, levels is 255, so 255 gives 16 and
  // 128 gives (2048 + 127) / 255 = 8.
  const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
  for (int y = 0; y < rows; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < width; ++x) {
      int level = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Mono rows pack 8 pixels per byte, the leftmost in the high bit; a set bit is full
        // coverage.
        level = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 16 : 0;
      } else {
        level = (row[x] * 16 + levels / 2) / levels;  // 17 levels, as the grey bitmaps have
      }
      glyph_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(std::min(level, 16));
    }
  }
  // The bitmap's top-left relative to the pen: its left bearing, and its distance below the line's
  // top (ascent minus the bitmap's top bearing).
  originX_ = face->glyph->bitmap_left;
  originY_ = ascent_ - face->glyph->bitmap_top;
  return true;
}

int CGlyphFont::Coverage(int x, int y) const {
  if (x < 0 || y < 0 || x >= glyphWidth_ || y >= glyphHeight_) return 0;
  return glyph_[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyphPitch_) + static_cast<std::size_t>(x)];
}

// Lays the text out, calling plot(Layout) for every character that is drawn
// (spaces only move the pen). `height` 0 means no limit below.
template <typename Plot>
void CGlyphFont::Walk(std::string_view text, int width, int height, bool escapes, Plot&& plot) const {
  // With escapes, the pen starts at (1, 1) and wraps at wrapWidth_; without them it starts at (0,
  // 0) and wraps at the given width.
  const int startPen = escapes ? 1 : 0;
  const int wrapAt = escapes ? wrapWidth_ : width;  // 0: no wrapping
  int penX = startPen, penY = startPen;
  int linesLeft = maxLines_;  // 0: no limit
  std::uint8_t red = red_, green = green_, blue = blue_;
  const int lineStep = height_ + lineGap_;

  // Moves to the next line; false when no line is left or it would not fit.
  auto newLine = [&] {
    penX = startPen;
    penY += lineStep;
    // maxLines_ counts the first line too: with 2, the first break leaves 1 and continues, and the
    // second ends the text.
    if (maxLines_ > 0 && --linesLeft <= 0) return false;
    // A new line must fit whole. For example, with height 40, height_ 16, lineGap_ 4 and escapes,
    // lines start at 1 and 21, and a third at 41 stops the text.
    if (height > 0 && penY + height_ > height) return false;
    return true;
  };

  std::size_t i = 0;
  // An embedded NUL ends the text like its end.
  while (i < text.size() && text[i] != '\0') {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (escapes && lead == '\\') {
      if (i + 1 >= text.size() || text[i + 1] == '\0') return;
      const char kind = text[i + 1];
      if (kind == 'c') {
        // Six digits RRGGBB; a text that ends inside them ends here.
        int digits[6];
        for (int d = 0; d < 6; ++d) {
          const std::size_t at = i + 2 + static_cast<std::size_t>(d);
          if (at >= text.size() || text[at] == '\0') return;
          digits[d] = HexDigit(text[at]);
        }
        red = static_cast<std::uint8_t>(digits[0] * 16 + digits[1]);
        green = static_cast<std::uint8_t>(digits[2] * 16 + digits[3]);
        blue = static_cast<std::uint8_t>(digits[4] * 16 + digits[5]);
        // Skips the backslash, the 'c' and the six digits; "\cFF8000" sets red 255, green 128,
        // blue 0.
        i += 8;
        continue;
      }
      if (kind == 'e') {
        red = red_;
        green = green_;
        blue = blue_;
        i += 2;
        continue;
      }
      if (kind == 'n') {
        if (!newLine()) return;
        i += 2;
        continue;
      }
      // Any other character after a backslash is handled as itself.
      ++i;
      continue;
    }

    int count = 1;
    std::uint32_t code = lead;
    // A lead byte with nothing after it is taken as a one-byte code.
    if (IsLeadByte(lead) && i + 1 < text.size() && text[i + 1] != '\0') {
      code = static_cast<std::uint32_t>(lead) << 8 | static_cast<std::uint8_t>(text[i + 1]);
      count = 2;
    }
    i += static_cast<std::size_t>(count);

    // Each byte takes half the height, so with height_ 16 a two-byte character advances 16 +
    // charGap_ and a one-byte one 8 + charGap_.
    const int advance = height_ / 2 * count + charGap_;
    // Wrapping is checked before the character is placed, and only once, so a character wider than
    // the wrap width still gets placed at the start of the next line.
    if (wrapAt > 0 && penX + advance > wrapAt) {
      if (!newLine()) return;
    }
    if (code != ' ' && code != kFullWidthSpace) plot(Layout{code, penX, penY, red, green, blue});
    penX += advance;
    // Called after every character, spaces included, so trailing spaces count toward the measured
    // width.
    plot.Reached(penX, penY);
  }
}

// Width and height are one more than the furthest pen position and line bottom reached, or 0 when
// no character was laid out. For example, "AB" at height 16 with no gap reaches x 17 and bottom
// 17, so both are 18.
void CGlyphFont::Measure(std::string_view text, int* width, int* height) const {
  struct Extent {
    int right = 0;
    int bottom = 0;
    int line;
    void operator()(const Layout&) {}
    void Reached(int x, int y) {
      right = std::max(right, x);
      bottom = std::max(bottom, y + line);
    }
  } extent{0, 0, height_};
  Walk(text, 0, 0, true, extent);
  if (width) *width = extent.right > 0 ? extent.right + 1 : 0;
  if (height) *height = extent.bottom > 0 ? extent.bottom + 1 : 0;
}

bool CGlyphFont::Render(std::string_view text, void* destination, int width, int height, int bitsPerPixel, int pitch,
                        std::size_t destinationBytes) {
  if (!destination || width <= 0 || height <= 0 || (bitsPerPixel != 32 && bitsPerPixel != 16)) return false;
  const int bytesPerPixel = bitsPerPixel / 8;
  // The pitch must hold a whole row, and the buffer must hold every row at that pitch.
  if (pitch < width * bytesPerPixel) return false;
  if (static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height) > destinationBytes) return false;
  auto* base = static_cast<std::uint8_t*>(destination);
  // Only each row's `width` pixels are zeroed; padding past them is left alone. This happens
  // before Open, so a failed Open still leaves the area cleared.
  for (int y = 0; y < height; ++y) {
    std::memset(base + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch), 0,
                static_cast<std::size_t>(width * bytesPerPixel));
  }
  if (!Open()) return false;

  struct Drawer {
    CGlyphFont& font;
    std::uint8_t* base;
    int width, height, pitch, bits;
    void Reached(int, int) {}
    void operator()(const Layout& c) {
      if (!font.LoadGlyph(c.code)) return;
      const int lineHeight = font.height_;
      for (int gy = 0; gy < font.glyphHeight_; ++gy) {
        const int y = c.penY + font.originY_ + gy;
        // Glyph pixels outside the buffer are clipped row by row and column by column.
        if (y < 0 || y >= height) continue;
        for (int gx = 0; gx < font.glyphWidth_; ++gx) {
          const int x = c.penX + font.originX_ + gx;
          const int g = font.Coverage(gx, gy);
          if (g == 0 || x < 0 || x >= width) continue;
          std::uint8_t* row = base + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
          if (bits == 32) {
            // Colours run from white at the top of the line to the text
            // colour at its bottom.
            const int within = y - c.penY;
            auto shade = [&](std::uint8_t channel) {
              // `within` is measured from the line's top. At within 0 a channel is 255, and at
              // lineHeight it is the text colour; with channel 0, lineHeight 16 and within 8, it
              // is 255 − 127 = 128. The clamp covers glyph pixels above or below the line.
              return static_cast<std::uint32_t>(std::clamp(255 - within * (255 - channel) / lineHeight, 0, 255));
            };
            // Full coverage 16 gives alpha 224 | 3 = 227, and coverage 1 gives 15.
            const std::uint32_t alpha = static_cast<std::uint32_t>(g * 14) | 3u;
            const std::uint32_t pixel = alpha << 24 | shade(c.red) << 16 | shade(c.green) << 8 | shade(c.blue);
            std::memcpy(row + static_cast<std::size_t>(x) * 4, &pixel, 4);
          } else {
            // Multiplying by 1057 places 2g − 1 (at most 31) in each of the three 5-bit fields, so
            // coverage 16 gives white and coverage 1 a dark grey, with the top bit set.
            const auto pixel = static_cast<std::uint16_t>(((2 * g - 1) * 1057) | 0x8000);
            std::memcpy(row + static_cast<std::size_t>(x) * 2, &pixel, 2);
          }
        }
      }
    }
  } drawer{*this, base, width, height, pitch, bitsPerPixel};
  // Escapes and wrapWidth_ apply only to 32-bit output; 16-bit output wraps at the buffer's width.
  Walk(text, width, height, bitsPerPixel == 32, drawer);
  // The face is closed after every Render, so each call finds and opens the font again.
  Close();
  return true;
}
