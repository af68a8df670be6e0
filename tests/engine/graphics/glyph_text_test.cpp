// Text drawn with a system font: the layout (advances, escapes, wraps, line
// limits), the pixels (alpha levels, the colour running down each line, the
// 16-bit grey form) and the text texture. Tests that need a font skip when
// fontconfig finds none.
#include <gtest/gtest.h>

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
  EXPECT_TRUE(buffer.Ink(1, 1, 9, 17));
  EXPECT_TRUE(buffer.Ink(1, 17, 9, 33));
  EXPECT_FALSE(buffer.Ink(9, 0, 64, 64));
  EXPECT_FALSE(buffer.Ink(0, 33, 64, 64));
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
  auto ink = [&](int x0, int x1) {
    for (int y = 0; y < 32; ++y)
      for (int x = x0; x < x1; ++x)
        if (rect.bits[static_cast<std::size_t>(y) * (rect.pitch / 4) + x] >> 24) return true;
    return false;
  };
  EXPECT_TRUE(ink(1, 9));
  EXPECT_TRUE(ink(9, 17));
  EXPECT_FALSE(ink(17, 32));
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
