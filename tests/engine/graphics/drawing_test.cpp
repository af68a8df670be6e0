// Pixel-exact drawing through the drawing object and sprites on the headless
// frame buffer.
#include <cmath>
#include <limits>
#include <random>

#include "engine/graphics/sprite.h"
#include "tests/engine/graphics/graphics_fixture.h"

using gfxtest::GraphicsTest;
using gfxtest::kClearColor;

namespace {

// Each pixel's colour tells its texel: x in red, y in green, opaque.
std::vector<std::uint32_t> CoordinateImage(int w, int h) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | (x << 16) | (y << 8) | 0x40u;
  return pixels;
}

}  // namespace

TEST_F(GraphicsTest, FillRectOverTheWholeBackBufferCoversEveryPixelExactlyOnce) {
  BeginFrame(0xFF000000u);
  // Additive blending over black makes any pixel covered twice read 0xFF020202 instead of
  // 0xFF010101, so the whole-frame check below catches overlapping triangles as well as gaps.
  g_DXDraw.SetBlendMode(1);
  g_DXDraw.FillRect(0.0f, 0.0f, 640.0f, 480.0f, 0xFF010101u);
  g_DXDraw.SetBlendMode(0);
  EndFrame();
  for (std::uint32_t p : plat::FramePixels()) ASSERT_EQ(p, 0xFF010101u);

  BeginFrame(0xFF000000u);
  // The second pair of arguments is the far corner, not a size: 10 to 12 covers columns and rows
  // 10 and 11, and Box holds inclusive edges.
  g_DXDraw.FillRect(10.0f, 10.0f, 12.0f, 12.0f, 0xFFFFFFFFu);
  EndFrame();
  EXPECT_EQ(Changed(0xFF000000u), (Box{10, 10, 11, 11}));
}

TEST_F(GraphicsTest, FadeOverlayDarkensTheClearColourByItsAlpha) {
  struct Case {
    std::uint32_t overlay;
    std::uint32_t expected;
  };
  // Blue 128 under black of alpha a: (128 x (255 - a) + 127) / 255.
  const Case cases[] = {{0x00000000u, 0xFF000080u},
                        {0x0A000000u, 0xFF00007Bu},
                        {0x80000000u, 0xFF000040u},
                        {0xF0000000u, 0xFF000008u},
                        {0xFF000000u, 0xFF000000u}};
  for (const Case& c : cases) {
    // The overlay colour is kept by the drawing object and takes effect in a frame with no draw
    // calls of its own; checking two opposite corners and the centre makes a partial cover fail.
    g_DXDraw.SetOverlayColor(c.overlay);
    BeginFrame();
    EndFrame();
    EXPECT_EQ(Px(0, 0), c.expected) << std::hex << c.overlay;
    EXPECT_EQ(Px(639, 479), c.expected) << std::hex << c.overlay;
    EXPECT_EQ(Px(320, 240), c.expected) << std::hex << c.overlay;
  }
}

TEST_F(GraphicsTest, SpriteCentreAtTheBottomMiddleIsPlacedOnTheDrawPosition) {
  Handle tex = Load(WriteSolid("frame.bmp", 32, 32, 0xFFFF0000u));
  ASSERT_FALSE(tex.IsNull());
  CSprite sprite;
  // The last two arguments put the centre at the bottom middle, so drawing at (100, 200) gives
  // left 100 - 16 = 84, top 200 - 32 = 168, and the 32-pixel picture ends at 115 and 199.
  sprite.Set(tex, 0, 0, 32, 32, 16, 32);
  BeginFrame();
  sprite.Draw(100.0f, 200.0f);
  EndFrame();
  EXPECT_EQ(Changed(), (Box{84, 168, 115, 199}));
  EXPECT_EQ(Px(84, 168), 0xFFFF0000u);
  EXPECT_EQ(Px(115, 199), 0xFFFF0000u);
}

TEST_F(GraphicsTest, FractionalPositionsStartAtTheNextPixelCentre) {
  Handle tex = Load(WriteImage("coords.bmp", 32, 32, CoordinateImage(32, 32)));
  ASSERT_FALSE(tex.IsNull());
  CSprite sprite;
  sprite.Set(tex, 0, 0, 32, 32);
  struct Case {
    float x;
    int firstColumn;
  };
  // A column is drawn when its pixel centre x + 0.5 lies at or right of the left edge: at 10.7
  // column 10's centre 10.5 is left of the edge, so drawing starts at 11; at 10.5 the centre sits
  // on the edge and column 10 is kept.
  for (const Case c : {Case{10.7f, 11}, Case{10.5f, 10}, Case{10.2f, 10}, Case{10.0f, 10}}) {
    BeginFrame();
    sprite.Draw(c.x, 50.0f);
    EndFrame();
    const auto box = Changed();
    EXPECT_EQ(box.left, c.firstColumn) << c.x;
    // The width stays 32 columns whatever the fraction, so no column is lost or doubled.
    EXPECT_EQ(box.right, c.firstColumn + 31) << c.x;
    // A 1:1 sprite is an exact copy wherever it lands.
    for (int i = 0; i < 32; ++i)
      ASSERT_EQ((Px(c.firstColumn + i, 60) >> 16) & 0xFF, static_cast<std::uint32_t>(i)) << c.x;
  }
}

TEST_F(GraphicsTest, WholeScreenPictureInALargerTextureIsAnExactCopy) {
  std::mt19937 rng(7);
  std::vector<std::uint32_t> picture(640 * 480);
  // The fixed seed keeps the picture the same on every run, and forcing alpha to 0xFF keeps
  // blending from changing any pixel.
  for (auto& p : picture) p = 0xFF000000u | (rng() & 0x00FFFFFFu);
  Handle tex = Load(WriteImage("title.bmp", 640, 480, picture));
  ASSERT_FALSE(tex.IsNull());
  int w = 0, h = 0;
  ASSERT_TRUE(g_TextureManager.GetSize(tex, &w, &h));
  // The picture sits in a larger 1024 by 512 texture, so the far corner's texture coordinates must
  // be 640 / 1024 = 0.625 and 480 / 512 = 0.9375 rather than 1.
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 512);
  CSprite sprite;
  sprite.Set(tex, 0, 0, 640, 480);
  EXPECT_FLOAT_EQ(sprite.quad[3].u, 0.625f);
  EXPECT_FLOAT_EQ(sprite.quad[3].v, 0.9375f);
  BeginFrame();
  sprite.Draw(0.0f, 0.0f);
  EndFrame();
  const auto frame = plat::FramePixels();
  for (std::size_t i = 0; i < picture.size(); ++i) ASSERT_EQ(frame[i], picture[i]) << i;
}

TEST_F(GraphicsTest, NegativeScaleMirrorsInPlace) {
  Handle tex = Load(WriteImage("coords.bmp", 32, 32, CoordinateImage(32, 32)));
  CSprite sprite;
  sprite.Set(tex, 0, 0, 32, 32, 16, 16);
  BeginFrame();
  sprite.Draw(200.0f, 200.0f);
  EndFrame();
  const auto plain = Changed();
  std::vector<std::uint32_t> row(32);
  // With the centre at (16, 16) and the draw position at 200, the picture spans rows 184 to 215,
  // so row 190 lies inside it.
  for (int i = 0; i < 32; ++i) row[i] = Px(plain.left + i, 190);

  // Mirroring turns about the centre, so the box must stay put and only the order of the texels in
  // the row is reversed.
  sprite.SetScale(-1.0f, 1.0f);
  BeginFrame();
  sprite.Draw(200.0f, 200.0f);
  EndFrame();
  const auto mirrored = Changed();
  EXPECT_EQ(mirrored.left, plain.left);
  EXPECT_EQ(mirrored.right, plain.right);
  EXPECT_EQ(mirrored.top, plain.top);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(Px(mirrored.left + i, 190), row[31 - i]) << i;
}

TEST_F(GraphicsTest, NinetyDegreesTurnsThePictureClockwiseAboutTheDrawPosition) {
  Handle tex = Load(WriteImage("coords.bmp", 32, 32, CoordinateImage(32, 32)));
  CSprite sprite;
  sprite.Set(tex, 0, 0, 32, 32);
  sprite.SetAngle(90.0f);
  BeginFrame();
  sprite.Draw(300.0f, 100.0f);
  EndFrame();
  // The turned picture spreads left of and below the draw position: 32 columns from 269 to 300 and
  // 32 rows from 100 to 131.
  EXPECT_EQ(Changed(), (Box{269, 100, 300, 131}));
  auto texel = [](std::uint32_t p) { return std::pair<int, int>((p >> 16) & 0xFF, (p >> 8) & 0xFF); };
  // The top row now runs down the right side: top-left texel top right,
  // top-right texel bottom right, bottom-left texel top left.
  EXPECT_EQ(texel(Px(300, 100)), std::make_pair(0, 0));
  EXPECT_EQ(texel(Px(300, 131)), std::make_pair(31, 0));
  EXPECT_EQ(texel(Px(269, 100)), std::make_pair(0, 31));
  EXPECT_EQ(texel(Px(269, 131)), std::make_pair(31, 31));
}

TEST_F(GraphicsTest, VertexColourModulatesTheTextureAndItsAlphaBlends) {
  Handle tex = Load(WriteSolid("white.bmp", 8, 8, 0xFFFFFFFFu));
  CSprite sprite;
  sprite.Set(tex, 0, 0, 8, 8);
  // On a white texture the modulated result is the vertex colour itself.
  sprite.SetColor(0xFFFF8000u);
  BeginFrame();
  sprite.Draw(10.0f, 10.0f);
  EndFrame();
  EXPECT_EQ(Px(12, 12), 0xFFFF8000u);

  // Half opacity over the clear colour: (255 x 128 + 0 x 127 + 127) / 255 = 128
  // for red and green, (255 x 128 + 128 x 127 + 127) / 255 = 192 for blue.
  sprite.SetColor(0x80FFFFFFu);
  BeginFrame();
  sprite.Draw(10.0f, 10.0f);
  EndFrame();
  EXPECT_EQ(Px(12, 12), 0xFF8080C0u);
}

TEST_F(GraphicsTest, AdditiveBlendingSaturates) {
  Handle tex = Load(WriteSolid("glow.bmp", 8, 8, 0xFFC08040u));
  CSprite sprite;
  sprite.Set(tex, 0, 0, 8, 8);
  BeginFrame(0xFF000000u);
  g_DXDraw.SetBlendMode(1);
  sprite.Draw(10.0f, 10.0f);
  EXPECT_EQ(Px(12, 12), 0xFFC08040u);
  // The second draw adds the same colour again: red 0xC0 + 0xC0 and green 0x80 + 0x80 both clamp
  // at 0xFF, while blue 0x40 + 0x40 gives 0x80.
  sprite.Draw(10.0f, 10.0f);
  g_DXDraw.SetBlendMode(0);
  EndFrame();
  EXPECT_EQ(Px(12, 12), 0xFFFFFF80u);
}

TEST_F(GraphicsTest, TransparentTexelsAreNotDrawn) {
  std::vector<std::uint32_t> pixels(16 * 16, 0xFF00FF00u);  // pure green: the colour key
  pixels[0] = 0xFFFF0000u;
  // At 24 bits per pixel the file has no alpha, so transparency can only come from the colour key;
  // only texel 0 is red, so a single pixel at the draw position changes.
  Handle tex = Load(WriteImage("keyed.bmp", 16, 16, pixels, 24));
  CSprite sprite;
  sprite.Set(tex, 0, 0, 16, 16);
  BeginFrame();
  sprite.Draw(50.0f, 50.0f);
  EndFrame();
  EXPECT_EQ(Changed(), (Box{50, 50, 50, 50}));
}

TEST_F(GraphicsTest, CellSpriteDrawsTheChosenCell) {
  // A 4 x 2 sheet of 16 x 16 cells, each a colour of its own.
  std::vector<std::uint32_t> sheet(64 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) sheet[y * 64 + x] = 0xFF000000u | ((x / 16) << 16) | ((y / 16) << 8);
  Handle tex = Load(WriteImage("sheet.bmp", 64, 32, sheet));
  CCellSprite cells;
  cells.Set(tex, 0, 0, 16, 16);
  BeginFrame();
  // Column 3, row 1 is the cell at texels 48 to 63 and 16 to 31, whose colour is 0xFF030100.
  cells.Draw(100.0f, 100.0f, 3, 1);
  EndFrame();
  EXPECT_EQ(Changed(), (Box{100, 100, 115, 115}));
  EXPECT_EQ(Px(100, 100), 0xFF030100u);
  EXPECT_EQ(Px(115, 115), 0xFF030100u);
}

TEST_F(GraphicsTest, SpritesWithoutALiveTextureOrWithBrokenNumbersDrawNothing) {
  Handle tex = Load(WriteSolid("gone.bmp", 8, 8, 0xFFFFFFFFu));
  CSprite sprite;
  sprite.Set(tex, 0, 0, 8, 8);
  CSprite nullSprite;
  nullSprite.Set(Handle(), 0, 0, 8, 8);
  // A null handle gives no texture size, so the far corner's texture coordinate stays at zero.
  EXPECT_EQ(nullSprite.quad[3].u, 0.0f);
  // sprite keeps its handle after the texture is released, so its draw below must find the texture
  // gone and draw nothing.
  ASSERT_TRUE(g_TextureManager.Release(tex));
  loaded_.clear();

  CSprite nan;
  Handle other = Load(WriteSolid("other.bmp", 8, 8, 0xFFFFFFFFu));
  nan.Set(other, 0, 0, 8, 8);
  // A NaN scale and an infinite scale give corners that are not finite numbers; both sprites must
  // be dropped rather than drawn.
  nan.SetScale(std::numeric_limits<float>::quiet_NaN(), 1.0f);
  CSprite huge;
  huge.Set(other, 0, 0, 8, 8);
  huge.SetUniformScale(std::numeric_limits<float>::infinity());

  BeginFrame();
  sprite.Draw(10.0f, 10.0f);
  nullSprite.Draw(20.0f, 20.0f);
  nan.Draw(30.0f, 30.0f);
  huge.Draw(40.0f, 40.0f);
  EndFrame();
  EXPECT_TRUE(Changed().Empty());

  // Enormous but finite corners are clipped, not overflowed.
  CSprite wide;
  wide.Set(other, 0, 0, 8, 8, 4, 8);
  // With the centre at (4, 8) and a height of 8, the sprite covers rows 92 to 99 at y = 100, and
  // its width of eight thousand million pixels must be clipped to columns 0 to 639.
  wide.SetScale(1.0e9f, 1.0f);
  BeginFrame();
  wide.Draw(320.0f, 100.0f);
  EndFrame();
  EXPECT_EQ(Px(0, 95), 0xFFFFFFFFu);
  EXPECT_EQ(Px(639, 95), 0xFFFFFFFFu);
}

TEST_F(GraphicsTest, SetBlendModeReachesTheDeviceOnlyOnAChange) {
  const auto& stats = Dev().Stats();
  const auto dest = [&] {
    return stats.renderStateCalls[static_cast<std::size_t>(plat::render::RenderState::DestBlend)];
  };
  g_DXDraw.SetBlendMode(0);
  const auto before = dest();
  g_DXDraw.SetBlendMode(1);
  g_DXDraw.SetBlendMode(1);
  EXPECT_EQ(dest(), before + 1);
  // Mode 7 has no device state, yet it becomes the current mode; so the later return to 0 counts
  // as a change and sets DestBlend again.
  g_DXDraw.SetBlendMode(7);  // no state, but remembered
  EXPECT_EQ(dest(), before + 1);
  EXPECT_EQ(CDXDraw::CurrentBlendMode(), 7);
  g_DXDraw.SetBlendMode(0);
  EXPECT_EQ(dest(), before + 2);
}

TEST_F(GraphicsTest, OverlayLeavesNormalBlendingAndSaysSo) {
  // A drawer that forgot to go back to mode 0 before the overlay: the next
  // additive drawer must still get additive blending.
  Handle tex = Load(WriteSolid("glow.bmp", 8, 8, 0xFF404040u));
  CSprite sprite;
  sprite.Set(tex, 0, 0, 8, 8);
  g_DXDraw.SetOverlayColor(0x01000000u);
  BeginFrame(0xFF000000u);
  // The frame ends while mode 1 is current. The overlay has to leave the device in normal blending
  // and record mode 0, otherwise the SetBlendMode(1) below would be taken as no change and
  // skipped.
  g_DXDraw.SetBlendMode(1);
  EndFrame();
  g_DXDraw.SetOverlayColor(0);
  BeginFrame(0xFF202020u);
  g_DXDraw.SetBlendMode(1);
  sprite.SetColor(0x80FFFFFFu);
  sprite.Draw(10.0f, 10.0f);
  g_DXDraw.SetBlendMode(0);
  EndFrame();
  // 0x20 + (0x40 x 128 + 127) / 255 = 0x20 + 0x20.
  EXPECT_EQ(Px(12, 12), 0xFF404040u);
}

TEST_F(GraphicsTest, TheFilterModeSetterSwitchesBetweenPointAndLinearSampling) {
  // Black and white columns, drawn four times their size.
  Handle tex = Load(WriteImage("columns.bmp", 2, 2, {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu}));
  ASSERT_FALSE(tex.IsNull());
  CSprite sprite;
  sprite.Set(tex, 0, 0, 2, 2);
  sprite.SetScale(4.0f, 4.0f);
  // Each call draws a fresh frame and reads one row three pixels below the top of the changed box.
  auto drawRow = [&] {
    BeginFrame();
    sprite.Draw(100.0f, 100.0f);
    EndFrame();
    const auto box = Changed();
    std::vector<std::uint32_t> row;
    for (int x = box.left; x <= box.right; ++x) row.push_back(Px(x, box.top + 3));
    return row;
  };
  const auto point = drawRow();
  // Two texels scaled four times give eight columns; point sampling splits them four black, four
  // white.
  ASSERT_EQ(point.size(), 8u);
  EXPECT_EQ(point[3], 0xFF000000u);
  EXPECT_EQ(point[4], 0xFFFFFFFFu);

  g_DXDraw.SetFilterMode(1);
  EXPECT_EQ(Dev().GetSamplerState(0, plat::render::SamplerState::MagFilter),
            static_cast<std::uint32_t>(plat::render::Filter::Linear));
  const auto linear = drawRow();
  ASSERT_EQ(linear.size(), 8u);
  // Linear sampling at column i reads texel position (i + 0.5) / 4 - 0.5. Column 0 lands at
  // -0.375, which is 0.375 of the way back toward the wrapped white column, so it gets 255 x
  // 0.375, about 96. Column 4 lands at 0.625, which gives 159.
  const std::uint32_t grey[8] = {96, 32, 32, 96, 159, 223, 223, 159};  // wrap-around at both edges
  for (int i = 0; i < 8; ++i) EXPECT_EQ(linear[i], 0xFF000000u | grey[i] * 0x010101u) << i;

  // Back to point: the very same bytes as before.
  g_DXDraw.SetFilterMode(0);
  // Returning to mode 0 must restore point sampling, so the row matches the first row byte for
  // byte.
  EXPECT_EQ(drawRow(), point);
}
