// Text drawn with a system font: the layout (advances, escapes, wraps, line
// limits), the pixels (alpha levels, the colour running down each line, the
// 16-bit grey form) and the text texture. Tests that need a font skip when
// fontconfig finds none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/graphics/glyph_text.h"
#include "engine/graphics/texture_manager.h"

namespace {

constexpr int kHeight = 16;

struct Buffer32 {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Buffer32(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0xDEADBEEFu) {}
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool Render(CGlyphFont& font, std::string_view text) {
    return font.Render(text, pixels.data(), width, height, 32, width * 4, pixels.size() * 4);
  }
  // Whether any pixel of the rectangle [x0, x1) x [y0, y1) has ink.
  bool Ink(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y) >> 24) return true;
    return false;
  }
  void ForInk(const std::function<void(int, int, std::uint32_t)>& f) const {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) >> 24) f(x, y, At(x, y));
  }
};

class GlyphTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font.SetFont("monospace", kHeight, 0, 0, 0);
    font.SetLayout(0, 0, 0, 0);
  }
  // Skips the test when no font can be opened here.
  void RequireFont() {
    if (!font.Open()) GTEST_SKIP() << "no font found through fontconfig";
    font.Close();
  }
  // Where a character drawn with the pen at (penX, penY) may put ink: the box
  // of the loaded font's own glyph, so the expectation holds for any font.
  struct Box {
    int x0, y0, x1, y1;
    bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  };
  Box GlyphBox(std::uint32_t code, int penX, int penY) {
    EXPECT_TRUE(font.Open());
    EXPECT_TRUE(font.LoadGlyph(code));
    const int x0 = penX + font.GlyphOriginX(), y0 = penY + font.GlyphOriginY();
    const Box box{x0, y0, x0 + font.GlyphWidth(), y0 + font.GlyphHeight()};
    font.Close();
    return box;
  }
  CGlyphFont font;
};

TEST(GlyphText, Utf8IsConvertedToShiftJisAndTextTheCodePageLacksIsRefused) {
  EXPECT_EQ(Utf8ToShiftJis("A\xE3\x81\x82"), std::string("A\x82\xA0"));  // "Aあ"
  EXPECT_EQ(Utf8ToShiftJis("\xE3\x80\x80"), std::string("\x81\x40"));    // full-width space
  EXPECT_FALSE(Utf8ToShiftJis("\xFF").has_value());
  EXPECT_FALSE(Utf8ToShiftJis("\xF0\x9F\x98\x80").has_value());  // an emoji
}

TEST_F(GlyphTextTest, TheLayoutAdvancesHalfTheHeightPerByteAndWrapsAndStopsAtTheLineLimit) {
  struct Case {
    const char* text;
    int wrap, maxLines, charGap, lineGap;
    int width, height;
  };
  const Case cases[] = {
      {"AB", 0, 0, 0, 0, 18, 18},  // pen 1, 9, 17
      {"\x82\xA0"
       "A",
       0, 0, 0, 0, 26, 18},           // a two-byte character advances 16
      {"A\\nB", 0, 0, 0, 0, 10, 34},  // B one line (16) lower
      {"A\\nB", 0, 0, 0, 4, 10, 38},  // with a line gap of 4
      {"AB", 0, 0, 3, 0, 24, 18},     // a character gap of 3 per character
      {"ABC", 20, 0, 0, 0, 18, 34},   // C would pass 20: next line
      {"A\\nB", 0, 1, 0, 0, 10, 18},  // one line allowed: B is never reached
      {"A\\qB", 0, 0, 0, 0, 26, 18},  // an unknown escape drops the backslash only
      {"A\\c00FF00B\\eC", 0, 0, 0, 0, 26, 18},
      {"A B", 0, 0, 0, 0, 26, 18},     // a space advances like a character
      {"A\\c12", 0, 0, 0, 0, 10, 18},  // a text ending inside an escape ends there
      {"A\\", 0, 0, 0, 0, 10, 18},
  };
  for (const Case& c : cases) {
    font.SetLayout(c.wrap, c.maxLines, c.charGap, c.lineGap);
    int w = -1, h = -1;
    font.Measure(c.text, &w, &h);
    EXPECT_EQ(w, c.width) << c.text;
    EXPECT_EQ(h, c.height) << c.text;
  }
}

TEST_F(GlyphTextTest, ANewLineEscapeDrawsTheNextCharacterOneLineLower) {
  RequireFont();
  Buffer32 buffer(64, 64);
  ASSERT_TRUE(buffer.Render(font, "A\\nB"));
  // The pen starts at (1, 1); B's line starts one height (16) lower.
  const Box a = GlyphBox('A', 1, 1);
  const Box b = GlyphBox('B', 1, 1 + kHeight);
  EXPECT_TRUE(buffer.Ink(a.x0, a.y0, a.x1, a.y1));
  EXPECT_TRUE(buffer.Ink(b.x0, b.y0, b.x1, b.y1));
  int stray = 0;
  buffer.ForInk([&](int x, int y, std::uint32_t) { stray += a.Holds(x, y) || b.Holds(x, y) ? 0 : 1; });
  EXPECT_EQ(stray, 0);
  // Everything outside the ink is cleared.
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if ((buffer.At(x, y) >> 24) == 0) {
        ASSERT_EQ(buffer.At(x, y), 0u) << x << "," << y;
      }
    }
  }
}

TEST_F(GlyphTextTest, AlphaHasItsLowBitsSetAndColoursRunFromWhiteAtTheLineTopToTheColourAtItsBottom) {
  RequireFont();
  Buffer32 buffer(64, 32);
  // Red; a digit that is not hexadecimal counts as 0.
  ASSERT_TRUE(buffer.Render(font, "\\cFFZZ00H"));
  int inked = 0;
  buffer.ForInk([&](int, int y, std::uint32_t p) {
    ++inked;
    const std::uint32_t a = p >> 24, r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    bool level = false;  // g x 14 with the low two bits set, g = 1 ... 16
    for (std::uint32_t g = 1; g <= 16; ++g) level = level || a == ((g * 14) | 3u);
    EXPECT_TRUE(level) << a;
    EXPECT_EQ(r, 255u);
    const int row = y - 1;  // within the line, which starts at the pen's y
    EXPECT_EQ(g, static_cast<std::uint32_t>(std::max(0, 255 - row * 255 / kHeight)));
    EXPECT_EQ(b, g);
  });
  EXPECT_GT(inked, 10);

  // "\e" goes back to the font's colour (black here).
  Buffer32 second(64, 32);
  ASSERT_TRUE(second.Render(font, "\\cFF0000\\eH"));
  second.ForInk([&](int, int y, std::uint32_t p) {
    EXPECT_EQ(p >> 16 & 0xFF, static_cast<std::uint32_t>(std::max(0, 255 - (y - 1) * 255 / kHeight)));
  });
}

TEST_F(GlyphTextTest, SixteenBitsDrawGreyWithTheTopBitSetFromTheCornerAndWrapAtTheBufferWidth) {
  RequireFont();
  std::vector<std::uint16_t> pixels(16 * 40, 0x1234);
  // Two characters fit across 16 pixels; the third starts a new line.
  ASSERT_TRUE(font.Render("HHH", pixels.data(), 16, 40, 16, 32, pixels.size() * 2));
  bool firstLine = false, secondLine = false;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint16_t p = pixels[static_cast<std::size_t>(y) * 16 + x];
      if (p == 0) continue;
      EXPECT_TRUE(p & 0x8000);
      const int v = p & 0x7FFF;
      EXPECT_EQ(v % 1057, 0) << v;  // (2g - 1) x 1057: equal 5-bit grey channels
      (y < 16 ? firstLine : secondLine) = true;
    }
  }
  EXPECT_TRUE(firstLine);
  EXPECT_TRUE(secondLine);
}

TEST_F(GlyphTextTest, BuffersTooSmallForTheirRowsOrOfAnotherDepthAreRefused) {
  std::vector<std::uint32_t> pixels(8 * 8);
  EXPECT_FALSE(font.Render("A", pixels.data(), 8, 8, 24, 32, pixels.size() * 4));
  EXPECT_FALSE(font.Render("A", pixels.data(), 8, 8, 32, 16, pixels.size() * 4));  // pitch below the width
  EXPECT_FALSE(font.Render("A", pixels.data(), 8, 9, 32, 32, pixels.size() * 4));  // one row too many
  EXPECT_FALSE(font.Render("A", nullptr, 8, 8, 32, 32, 0));
}

TEST_F(GlyphTextTest, ATextTextureIsJustLargeEnoughRoundedToPowersOfTwoWithTheTextInIt) {
  RequireFont();
  const Handle h = g_TextureManager.LoadText("AB", font);
  ASSERT_FALSE(h.IsNull());
  int w = 0, hh = 0;
  EXPECT_TRUE(g_TextureManager.GetSize(h, &w, &hh));
  EXPECT_EQ(w, 32);  // 18 x 18 measured
  EXPECT_EQ(hh, 32);
  auto texture = g_TextureManager.GetTexture(h);
  ASSERT_TRUE(texture);
  plat::render::LockedRect rect = texture->Lock(0);
  auto ink = [&](const Box& box) {
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, 32); ++y)
      for (int x = std::max(box.x0, 0); x < std::min(box.x1, 32); ++x)
        if (rect.bits[static_cast<std::size_t>(y) * (rect.pitch / 4) + x] >> 24) return true;
    return false;
  };
  // A with the pen at (1, 1), B at (9, 1); nothing right of both glyphs.
  const Box a = GlyphBox('A', 1, 1), b = GlyphBox('B', 9, 1);
  EXPECT_TRUE(ink(a));
  EXPECT_TRUE(ink(b));
  const int right = std::max(a.x1, b.x1);
  EXPECT_FALSE(ink(Box{right, 0, 32, 32}));
  texture.reset();
  EXPECT_TRUE(g_TextureManager.Release(h));

  // Full-width Japanese text is converted from UTF-8: two characters of 16.
  const Handle wide = g_TextureManager.LoadText("\xE3\x81\x82\xE3\x81\x84", font);
  ASSERT_FALSE(wide.IsNull());
  EXPECT_TRUE(g_TextureManager.GetSize(wide, &w, &hh));
  EXPECT_EQ(w, 64);  // 34 measured
  g_TextureManager.Release(wide);

  // Nothing to draw, or text the code page cannot hold: no texture.
  EXPECT_TRUE(g_TextureManager.LoadText("", font).IsNull());
  EXPECT_TRUE(g_TextureManager.LoadText("\xF0\x9F\x98\x80", font).IsNull());
}

}  // namespace
