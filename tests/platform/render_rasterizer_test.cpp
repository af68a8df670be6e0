// The rasteriser on its own: coverage rules, the specialised span loops
// against the general path, wrap-around, levels, depth and bad vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/render/device.h"
#include "platform/render/rasterizer.h"
#include "platform/render/texture.h"

using namespace plat::render;

namespace {

// A 256x256 colour surface with a matching 16-bit depth surface, drawn into directly through
// DrawTriangle without a Device; Target() sets only the far clip edges, to 256.
struct Canvas {
  std::shared_ptr<Surface> color = Surface::Create(256, 256, Format::X8R8G8B8);
  std::shared_ptr<Surface> depth = Surface::Create(256, 256, Format::D16);
  RasterTarget Target() {
    RasterTarget t;
    t.color = color.get();
    t.depth = depth.get();
    t.clipX1 = 256;
    t.clipY1 = 256;
    return t;
  }
  // Sets every colour pixel to argb and all depth to 1.0, so depth left by one round cannot hide
  // the next.
  void Fill(std::uint32_t argb) {
    std::fill(color->Pixels(), color->Pixels() + 256 * 256, argb);
    depth->FillDepth(1.0f, 0, 0, 256, 256);
  }
  // Row-major with a stride of 256 and no bounds check; callers keep x and y in 0..255.
  std::uint32_t At(int x, int y) const { return color->Pixels()[y * 256 + x]; }
};

// Sprite and tile state: depth tested but never written, source-alpha blending, an alpha test that
// drops only alpha 0, no culling, point mip selection, and alpha modulated by the vertex colour.
// Tests that need a texture set one themselves.
PipelineState TwoD() {
  PipelineState s;
  s.zEnable = true;
  s.zWrite = false;
  s.blendEnable = true;
  s.srcBlend = BlendFactor::SrcAlpha;
  s.destBlend = BlendFactor::InvSrcAlpha;
  s.alphaTest = true;
  s.alphaFunc = Compare::GreaterEqual;
  s.alphaRef = 1;
  s.cull = Cull::None;
  s.mipFilter = Filter::Point;
  s.alphaOp = TextureOp::Modulate;
  s.colorArg2 = TextureArg::Diffuse;
  return s;
}

// A quad as the sprites make it: corners rotated about a point, strip order.
void DrawQuad(Canvas& c, const PipelineState& s, float cx, float cy, float w, float h, float angleDeg,
              std::uint32_t color, float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f, float z = 0.0f) {
  // Each corner is rotated about (cx, cy), then shifted by -0.5: with cx = 4, w = 8 and no turn
  // the quad spans -0.5 to 7.5, which the tests below read as pixels 0 to 7.
  const float rad = angleDeg * 3.14159265f / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const float xs[4] = {-w / 2, w / 2, -w / 2, w / 2}, ys[4] = {-h / 2, -h / 2, h / 2, h / 2};
  const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] =
        Vertex{cx + xs[i] * cs - ys[i] * sn - 0.5f, cy + xs[i] * sn + ys[i] * cs - 0.5f, z, 1.0f, color, us[i], vs[i]};
  }
  const RasterTarget t = c.Target();
  // Triangles (0,1,2) and (2,1,3) share the edge from corner 1 to corner 2 and wind the same way,
  // so culling treats both halves alike.
  DrawTriangle(t, s, v[0], v[1], v[2]);
  DrawTriangle(t, s, v[2], v[1], v[3]);
}

std::shared_ptr<Texture> NoiseTexture(int w, int h, std::mt19937& rng) {
  auto tex = Texture::Create(w, h, 1, Usage::None, Format::A8R8G8B8);
  LockedRect r = tex->Lock(0);
  for (int i = 0; i < w * h; ++i) {
    // About a quarter of the texels get alpha 0; the rest split roughly evenly between opaque and
    // a random alpha, so the alpha test, blending and the transparent case all occur. The order of
    // rng() calls fixes the texture for a seed.
    std::uint32_t a = rng() % 4 == 0 ? 0u : (rng() % 2 ? 255u : rng() & 0xFFu);
    r.bits[i] = (a << 24) | (rng() & 0x00FFFFFFu);
  }
  return tex;
}

}  // namespace

// Each of 400 random quads is drawn once normally and once on the general path only, and the two
// canvases must match pixel for pixel.
TEST(Rasterizer, SpecialisedSpansMatchTheGeneralPathOnRandomQuads) {
  std::mt19937 rng(1234);
  auto texture = NoiseTexture(32, 16, rng);
  Canvas fast, general;
  for (int round = 0; round < 400; ++round) {
    PipelineState s = TwoD();
    const int blend = static_cast<int>(rng() % 3);
    if (blend == 1) s.destBlend = BlendFactor::One;
    if (blend == 2) s.blendEnable = false;
    s.texture = rng() % 4 == 0 ? nullptr : texture.get();
    if (rng() % 3 == 0) s.alphaTest = false;
    // The last colour has alpha 0, which the alpha test rejects and blending hides.
    const std::uint32_t colors[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF8040C0u, 0x40FF0000u, 0x00FFFFFFu};
    const std::uint32_t color = colors[rng() % 5];
    const float cx = static_cast<float>(rng() % 25600) / 100.0f, cy = static_cast<float>(rng() % 25600) / 100.0f;
    const float w = 1.0f + static_cast<float>(rng() % 9000) / 100.0f,
                h = 1.0f + static_cast<float>(rng() % 9000) / 100.0f;
    const float angle = rng() % 2 ? 0.0f : static_cast<float>(rng() % 36000) / 100.0f;
    // u0 lies in about -2.7..2.7 and u1 adds up to about 7.3, so quads often start at negative u
    // and repeat the texture several times.
    const float u0 = static_cast<float>(static_cast<int>(rng() % 200) - 100) / 37.0f;
    const float u1 = u0 + static_cast<float>(rng() % 300) / 41.0f;
    // Every other quad repeats the texture down its height too, either way.
    const float v0 = round % 2 ? 0.0f : static_cast<float>(static_cast<int>(rng() % 200) - 100) / 29.0f;
    const float v1 = round % 2 ? 1.0f : v0 + static_cast<float>(static_cast<int>(rng() % 300) - 150) / 23.0f;
    fast.Fill(0xFF204060u);
    general.Fill(0xFF204060u);
    DrawQuad(fast, s, cx, cy, w, h, angle, color, u0, v0, u1, v1);
    // The flag is global, so it is cleared at once; left set, every later draw would also take the
    // general path and the comparison would prove nothing.
    SetGeneralPathOnly(true);
    DrawQuad(general, s, cx, cy, w, h, angle, color, u0, v0, u1, v1);
    SetGeneralPathOnly(false);
    for (int i = 0; i < 256 * 256; ++i) {
      ASSERT_EQ(fast.color->Pixels()[i], general.color->Pixels()[i]) << "round " << round << " pixel " << i;
    }
  }
}

TEST(Rasterizer, TrianglesSharingAnEdgeCoverEachPixelOnce) {
  std::mt19937 rng(99);
  Canvas c;
  PipelineState s = TwoD();
  s.destBlend = BlendFactor::One;  // additive: a pixel drawn twice shows 2
  for (int round = 0; round < 200; ++round) {
    c.Fill(0xFF000000u);
    const float angle = static_cast<float>(rng() % 36000) / 100.0f;
    const float cx = 128.0f + static_cast<float>(rng() % 1000) / 97.0f,
                cy = 128.0f + static_cast<float>(rng() % 1000) / 89.0f;
    DrawQuad(c, s, cx, cy, 60.0f + static_cast<float>(rng() % 100) / 7.0f, 40.0f, angle, 0xFF010101u);
    int covered = 0;
    for (int i = 0; i < 256 * 256; ++i) {
      const std::uint32_t p = c.color->Pixels()[i] & 0xFFu;
      // Every channel carries the same count, so blue alone shows a pixel filled by both halves of
      // the quad.
      ASSERT_LE(p, 1u) << "round " << round;
      covered += static_cast<int>(p);
    }
    // The quad is at least 60x40 = 2400 pixels, so more than 2000 covered shows it was really
    // drawn.
    EXPECT_GT(covered, 2000);
  }
  // A grid of tiles at a fractional offset: every pixel inside once.
  c.Fill(0xFF000000u);
  for (int ty = 0; ty < 7; ++ty)
    for (int tx = 0; tx < 7; ++tx)
      DrawQuad(c, s, 10.3f + 32.0f * tx + 16.0f, 10.6f + 32.0f * ty + 16.0f, 32.0f, 32.0f, 0.0f, 0xFF010101u);
  // Checks the square of pixels 11..233 inside the 7x7 grid for exactly 1, so seams have neither
  // gaps nor double fills.
  for (int y = 11; y < 10 + 7 * 32; ++y)
    for (int x = 11; x < 10 + 7 * 32; ++x) ASSERT_EQ(c.At(x, y) & 0xFFu, 1u) << x << "," << y;
}

TEST(Rasterizer, TextureCoordinatesWrapAndPointSampleTexelCentres) {
  auto tex = Texture::Create(4, 1, 1, Usage::None, Format::A8R8G8B8);
  LockedRect r = tex->Lock(0);
  // Texel i holds blue i + 1, so blue names the texel sampled.
  for (int i = 0; i < 4; ++i) r.bits[i] = 0xFF000000u | static_cast<std::uint32_t>(i + 1);
  Canvas c;
  c.Fill(0xFF000000u);
  PipelineState s = TwoD();
  s.texture = tex.get();
  // u from 1 to 3: two repeats over 8 pixels.
  DrawQuad(c, s, 4.0f, 0.5f, 8.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 1.0f, 0.0f, 3.0f, 1.0f);
  // Pixel x samples u = 1 + 2(x + 0.5)/8; at x = 0, u = 1.125 gives texel 4.5, floored to 4 and
  // wrapped to 0, blue 1.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(c.At(x, 0) & 0xFFu, static_cast<std::uint32_t>(x % 4 + 1)) << x;
  // Stretched 3 times: pixel i samples texel floor((i + 0.5) / 3).
  c.Fill(0xFF000000u);
  DrawQuad(c, s, 6.0f, 0.5f, 12.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f, 1.0f, 1.0f);
  const std::uint32_t expected[12] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  for (int x = 0; x < 12; ++x) EXPECT_EQ(c.At(x, 0) & 0xFFu, expected[x]) << x;
}

TEST(Rasterizer, ScaledDownDrawsUseTheNearestLevel) {
  // A level count of 0 asks for the full chain, seven levels from 64 down to 1 texel wide, each
  // filled with its own index in blue.
  auto tex = Texture::Create(64, 64, 0, Usage::None, Format::A8R8G8B8);
  ASSERT_EQ(tex->LevelCount(), 7);
  for (int level = 0; level < tex->LevelCount(); ++level) {
    LockedRect r = tex->Lock(level);
    std::fill(r.bits, r.bits + tex->Width(level) * tex->Height(level), 0xFF000000u | static_cast<std::uint32_t>(level));
  }
  Canvas c;
  PipelineState s = TwoD();
  s.texture = tex.get();
  struct Case {
    float size;
    std::uint32_t level;
  };
  // A 64-pixel draw uses level 0 and each halving moves one level down, while the magnified
  // 128-pixel draw stays at level 0.
  for (const Case k : {Case{64.0f, 0}, Case{32.0f, 1}, Case{16.0f, 2}, Case{128.0f, 0}}) {
    c.Fill(0xFFFFFFFFu);
    DrawQuad(c, s, 100.0f, 100.0f, k.size, k.size, 0.0f, 0xFFFFFFFFu);
    EXPECT_EQ(c.At(100, 100) & 0xFFu, k.level) << k.size;
  }
  // With mip filtering off, level 0 is sampled even at a quarter of the size.
  s.mipFilter = Filter::None;
  c.Fill(0xFFFFFFFFu);
  DrawQuad(c, s, 100.0f, 100.0f, 16.0f, 16.0f, 0.0f, 0xFFFFFFFFu);
  EXPECT_EQ(c.At(100, 100) & 0xFFu, 0u);
}

TEST(Rasterizer, DepthTestAndWritesFollowTheirStates) {
  Canvas c;
  c.Fill(0xFF000000u);
  PipelineState s = TwoD();
  s.zWrite = true;
  // The red quad at z 0 writes depth 0, so the green one at 0.5 fails the test.
  DrawQuad(c, s, 50.0f, 50.0f, 20.0f, 20.0f, 0.0f, 0xFFFF0000u, 0, 0, 1, 1, 0.0f);
  DrawQuad(c, s, 50.0f, 50.0f, 20.0f, 20.0f, 0.0f, 0xFF00FF00u, 0, 0, 1, 1, 0.5f);  // behind: hidden
  EXPECT_EQ(c.At(50, 50), 0xFFFF0000u);
  s.zWrite = false;
  s.zEnable = false;
  DrawQuad(c, s, 50.0f, 50.0f, 20.0f, 20.0f, 0.0f, 0xFF00FF00u, 0, 0, 1, 1, 0.5f);
  EXPECT_EQ(c.At(50, 50), 0xFF00FF00u);
  // Writes off and a cleared buffer: order alone decides.
  c.Fill(0xFF000000u);
  // zWrite is still false, so the red quad leaves depth at 1.0 and the blue one at 0.5 still
  // passes.
  s.zEnable = true;
  DrawQuad(c, s, 50.0f, 50.0f, 20.0f, 20.0f, 0.0f, 0xFFFF0000u, 0, 0, 1, 1, 0.0f);
  DrawQuad(c, s, 50.0f, 50.0f, 20.0f, 20.0f, 0.0f, 0xFF0000FFu, 0, 0, 1, 1, 0.5f);
  EXPECT_EQ(c.At(50, 50), 0xFF0000FFu);
}

TEST(Rasterizer, CullingFollowsTheWindingOnScreen) {
  Canvas c;
  PipelineState s = TwoD();
  s.cull = Cull::CounterClockwise;
  c.Fill(0xFF000000u);
  DrawQuad(c, s, 50.0f, 50.0f, 20.0f, 20.0f, 0.0f, 0xFFFFFFFFu);
  EXPECT_EQ(c.At(50, 50), 0xFFFFFFFFu);
  c.Fill(0xFF000000u);
  // A negative width swaps the left and right corners and reverses each triangle's winding, so
  // both halves are culled.
  DrawQuad(c, s, 50.0f, 50.0f, -20.0f, 20.0f, 0.0f, 0xFFFFFFFFu);  // mirrored
  EXPECT_EQ(c.At(50, 50), 0xFF000000u);
}

TEST(Rasterizer, BadVerticesAndTargetsAreRefusedWithoutWriting) {
  Canvas c;
  c.Fill(0xFF000000u);
  PipelineState s = TwoD();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Vertex ok{10, 10, 0, 1, 0xFFFFFFFFu, 0, 0};
  // Each bad vertex puts a NaN or infinity in a different field (x, y, z, then u), and each whole
  // triangle must be refused.
  for (const Vertex bad : {Vertex{nan, 0, 0, 1, 0xFFFFFFFFu, 0, 0}, Vertex{0, inf, 0, 1, 0xFFFFFFFFu, 0, 0},
                           Vertex{0, 100, nan, 1, 0xFFFFFFFFu, 0, 0}, Vertex{0, 100, 0, 1, 0xFFFFFFFFu, nan, 0}}) {
    DrawTriangle(c.Target(), s, ok, Vertex{100, 10, 0, 1, 0xFFFFFFFFu, 0, 0}, bad);
  }
  for (int i = 0; i < 256 * 256; ++i) ASSERT_EQ(c.color->Pixels()[i], 0xFF000000u);
  // Corners far outside are clipped in floating point, not wrapped around.
  DrawTriangle(c.Target(), s, Vertex{-1e30f, -1e30f, 0, 1, 0xFFFFFFFFu, 0, 0},
               Vertex{1e30f, -1e30f, 0, 1, 0xFFFFFFFFu, 0, 0}, Vertex{0, 1e30f, 0, 1, 0xFFFFFFFFu, 0, 0});
  // The ±1e30 corners surround the canvas, so a white centre shows the triangle was clipped and
  // drawn.
  EXPECT_EQ(c.At(128, 128), 0xFFFFFFFFu);
  // A clip rectangle outside the surface is refused.
  RasterTarget t = c.Target();
  // The clip edge of 1000 lies past the 256-pixel surface, so the triangle covering (20, 20) must
  // not be drawn at all.
  t.clipX1 = 1000;
  c.Fill(0xFF000000u);
  DrawTriangle(t, s, ok, Vertex{100, 10, 0, 1, 0xFFFFFFFFu, 0, 0}, Vertex{10, 100, 0, 1, 0xFFFFFFFFu, 0, 0});
  EXPECT_EQ(c.At(20, 20), 0xFF000000u);
}

TEST(Rasterizer, TexturesAreMadeOnlyInSizesAndFormatsItSamples) {
  EXPECT_EQ(Texture::Create(640, 480, 1, Usage::None, Format::A8R8G8B8), nullptr);
  EXPECT_EQ(Texture::Create(0, 4, 1, Usage::None, Format::A8R8G8B8), nullptr);
  EXPECT_EQ(Texture::Create(16384, 4, 1, Usage::None, Format::A8R8G8B8), nullptr);
  // A depth format used as a render target is refused, as are a zero width and a 16384 width.
  EXPECT_EQ(Texture::Create(64, 64, 1, Usage::RenderTarget, Format::D16), nullptr);
  auto t = Texture::Create(8, 2, 10, Usage::None, Format::A8R8G8B8);
  ASSERT_NE(t, nullptr);
  // Ten levels asked for on 8x2 give four, because the chain stops at 1x1 and the short side stays
  // 1 once it gets there.
  EXPECT_EQ(t->LevelCount(), 4);  // 8x2, 4x1, 2x1, 1x1
  EXPECT_EQ(t->Height(3), 1);
  EXPECT_EQ(t->Lock(4).bits, nullptr);
  // Pitch is bytes per row: 8 texels × 4 bytes = 32. New texels start at 0, and a level past the
  // last locks to null bits.
  EXPECT_EQ(t->Lock(0).pitch, 32);
  EXPECT_EQ(t->Lock(0).bits[0], 0u);
}

TEST(Rasterizer, DeviceRefusesDrawsItCannotRead) {
  auto frame = Surface::Create(64, 64, Format::X8R8G8B8);
  PresentParams params;
  params.backBufferWidth = 64;
  params.backBufferHeight = 64;
  Device device(params, nullptr, frame);
  Vertex quad[4] = {};
  EXPECT_EQ(device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex)),
            Result::InvalidCall);  // no format
  device.SetVertexFormat(kVertexFormatScreen);
  // A stride of 12 is refused, as is null vertex data; the all-zero quad on the next line is
  // degenerate but well-formed, so it returns Ok.
  EXPECT_EQ(device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, quad, 12), Result::InvalidCall);
  EXPECT_EQ(device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, nullptr, sizeof(Vertex)), Result::InvalidCall);
  EXPECT_EQ(device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex)), Result::Ok);
  // A viewport one pixel wider than the 64x64 back buffer is refused, and so is texture stage 1.
  EXPECT_EQ(device.SetViewport(Viewport{0, 0, 65, 64}), Result::InvalidCall);
  EXPECT_EQ(device.SetTexture(1, nullptr), Result::InvalidCall);
}

TEST(Rasterizer, RectanglesFilledWholeMatchTheirTwoTriangles) {
  std::mt19937 rng(5);
  auto texture = NoiseTexture(64, 32, rng);
  Canvas whole, halves;
  for (int round = 0; round < 300; ++round) {
    PipelineState s = TwoD();
    s.texture = rng() % 5 == 0 ? nullptr : texture.get();
    if (rng() % 2) s.destBlend = BlendFactor::One;
    // Corners on quarter pixels, texture coordinates on whole texels, either
    // way round (mirrored), as sprites and tiles are placed.
    const float x0 = static_cast<float>(static_cast<int>(rng() % 1200) - 100) / 4.0f - 0.5f;
    const float y0 = static_cast<float>(static_cast<int>(rng() % 1200) - 100) / 4.0f - 0.5f;
    const float w = static_cast<float>(static_cast<int>(rng() % 400) - 200) / 4.0f;
    const float h = static_cast<float>(1 + rng() % 200) / 4.0f;
    const float u0 = static_cast<float>(rng() % 64) / 64.0f, u1 = u0 + static_cast<float>(rng() % 128) / 64.0f;
    const float v0 = static_cast<float>(rng() % 32) / 32.0f, v1 = v0 + static_cast<float>(rng() % 64) / 32.0f;
    const std::uint32_t color = rng() % 2 ? 0xFFFFFFFFu : 0x9060C0FFu;
    const Vertex q[4] = {{x0, y0, 0, 1, color, u0, v0},
                         {x0 + w, y0, 0, 1, color, u1, v0},
                         {x0, y0 + h, 0, 1, color, u0, v1},
                         {x0 + w, y0 + h, 0, 1, color, u1, v1}};
    whole.Fill(0xFF102030u);
    halves.Fill(0xFF102030u);
    // This DrawQuad takes a RasterTarget and the four corners, so it is the rasteriser's own
    // rectangle fill, not the local helper; it must match the two triangles exactly.
    DrawQuad(whole.Target(), s, q);
    DrawTriangle(halves.Target(), s, q[0], q[1], q[2]);
    DrawTriangle(halves.Target(), s, q[2], q[1], q[3]);
    for (int i = 0; i < 256 * 256; ++i) {
      ASSERT_EQ(whole.color->Pixels()[i], halves.color->Pixels()[i]) << "round " << round << " pixel " << i;
    }
  }
}

namespace {

// Two columns, black then white, over two rows.
std::shared_ptr<Texture> BlackWhiteColumns() {
  // Row-major: texels 0 and 2 form column 0, texels 1 and 3 form column 1.
  auto tex = Texture::Create(2, 2, 1, Usage::None, Format::A8R8G8B8);
  LockedRect r = tex->Lock(0);
  r.bits[0] = r.bits[2] = 0xFF000000u;
  r.bits[1] = r.bits[3] = 0xFFFFFFFFu;
  return tex;
}

// The textures here are grey, so the blue channel stands for the whole colour.
std::vector<std::uint32_t> BlueRow(const Canvas& c, int y, int count) {
  std::vector<std::uint32_t> row;
  for (int x = 0; x < count; ++x) row.push_back(c.At(x, y) & 0xFFu);
  return row;
}

}  // namespace

TEST(Rasterizer, LinearFilteringBlendsTheFourNearestTexelsWithWrapAround) {
  auto tex = BlackWhiteColumns();
  Canvas c;
  PipelineState s = TwoD();
  s.texture = tex.get();
  // Two texels stretched over 8 pixels: pixel x samples texel (x + 0.5) / 4.
  c.Fill(0xFF000000u);
  // With point sampling, pixel x reads texel floor((x + 0.5)/4), so pixels 0–3 are black and 4–7
  // white.
  DrawQuad(c, s, 4.0f, 4.0f, 8.0f, 8.0f, 0.0f, 0xFFFFFFFFu);
  EXPECT_EQ(BlueRow(c, 3, 8), (std::vector<std::uint32_t>{0, 0, 0, 0, 255, 255, 255, 255}));

  // Magnified with the magnifying filter linear: each pixel mixes its two
  // nearest columns in 1/256 steps; beyond the outer texel centres the
  // other edge wraps in.
  s.magFilter = Filter::Linear;
  c.Fill(0xFF000000u);
  DrawQuad(c, s, 4.0f, 4.0f, 8.0f, 8.0f, 0.0f, 0xFFFFFFFFu);
  // The texel position is (x + 0.5)/4 − 0.5. Pixel 0 sits at −0.375 and takes 0.375 of white
  // column 1 wrapped in from the far edge (0.375 × 256 = 96); pixel 1 sits at 0.125 and gives 32.
  // The right half is 255 minus these.
  const std::vector<std::uint32_t> blended = {96, 32, 32, 96, 159, 223, 223, 159};
  for (int y = 0; y < 8; ++y) EXPECT_EQ(BlueRow(c, y, 8), blended) << y;
  // Both columns are opaque, so the mixed alpha stays 0xFF.
  EXPECT_EQ(c.At(4, 4) >> 24, 0xFFu);

  // Magnified, the shrinking filter does not apply.
  s.magFilter = Filter::Point;
  s.minFilter = Filter::Linear;
  c.Fill(0xFF000000u);
  DrawQuad(c, s, 4.0f, 4.0f, 8.0f, 8.0f, 0.0f, 0xFFFFFFFFu);
  EXPECT_EQ(BlueRow(c, 3, 8), (std::vector<std::uint32_t>{0, 0, 0, 0, 255, 255, 255, 255}));
}

TEST(Rasterizer, LinearFilteringWhenShrinkingFollowsTheShrinkingFilter) {
  // Eight columns alternating black and white, drawn 4 pixels wide: each
  // pixel's sample point lies on a texel edge and mixes both halves.
  auto tex = Texture::Create(8, 1, 1, Usage::None, Format::A8R8G8B8);
  LockedRect r = tex->Lock(0);
  for (int i = 0; i < 8; ++i) r.bits[i] = i % 2 ? 0xFFFFFFFFu : 0xFF000000u;
  Canvas c;
  PipelineState s = TwoD();
  s.texture = tex.get();
  s.magFilter = Filter::Linear;  // not the one that applies
  c.Fill(0xFF000000u);
  // Pixel x samples texel position 2x + 1, exactly the edge between black texel 2x and white texel
  // 2x + 1; point sampling takes the white one, 255.
  DrawQuad(c, s, 2.0f, 0.5f, 4.0f, 1.0f, 0.0f, 0xFFFFFFFFu);
  EXPECT_EQ(BlueRow(c, 0, 4), (std::vector<std::uint32_t>{255, 255, 255, 255}));
  s.minFilter = Filter::Linear;
  c.Fill(0xFF000000u);
  DrawQuad(c, s, 2.0f, 0.5f, 4.0f, 1.0f, 0.0f, 0xFFFFFFFFu);
  // Linear shrinking samples halfway between the two texels, giving 128.
  EXPECT_EQ(BlueRow(c, 0, 4), (std::vector<std::uint32_t>{128, 128, 128, 128}));
}

TEST(Rasterizer, WithRasterizingOffCallsAreCheckedAndCountedButWriteNoPixel) {
  auto frame = Surface::Create(64, 64, Format::X8R8G8B8);
  PresentParams params;
  params.backBufferWidth = 64;
  params.backBufferHeight = 64;
  Device device(params, nullptr, frame);
  device.SetVertexFormat(kVertexFormatScreen);
  const Vertex quad[4] = {{0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
                          {64.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f},
                          {0.0f, 64.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f},
                          {64.0f, 64.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f}};
  // Read before any call, so the final check assumes nothing about what a new surface holds.
  const std::uint32_t blank = frame->Pixels()[32 * 64 + 32];
  // The switch is global and is turned back on before the test ends, so later draws in the same
  // process still write.
  SetRasterizing(false);
  EXPECT_EQ(device.Clear(kClearTarget, 0xFF112233u, 1.0f, 0), Result::Ok);
  EXPECT_EQ(device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex)), Result::Ok);
  EXPECT_EQ(device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, quad, 12), Result::InvalidCall);
  SetRasterizing(true);
  EXPECT_EQ(device.Stats().draws, 1u);
  // The refused stride is not counted: one draw of two triangles.
  EXPECT_EQ(device.Stats().triangles, 2u);
  EXPECT_EQ(frame->Pixels()[32 * 64 + 32], blank);  // neither the clear nor the quad reached it
  EXPECT_EQ(device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex)), Result::Ok);
  // With rasterizing back on, the same quad fills the centre with its white vertex colour.
  EXPECT_EQ(frame->Pixels()[32 * 64 + 32], 0xFFFFFFFFu);
}
