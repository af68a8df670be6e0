// A busy frame drawn through the device: the picture must not depend on how
// the frame is split into bands or on which span loops draw it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "platform/frame_buffer.h"
#include "platform/render/band_pool.h"
#include "platform/render/device.h"
#include "platform/render/rasterizer.h"
#include "platform/render/texture.h"

using namespace plat::render;

namespace {

constexpr int kW = 640, kH = 480;

// Rotations with exact sines and cosines (Pythagorean triples), so the frame
// does not depend on the maths library.
struct Turn {
  float c, s;
};
constexpr Turn kTurns[] = {{1.0f, 0.0f},
                           {0.6f, 0.8f},
                           {0.8f, -0.6f},
                           {5.0f / 13, 12.0f / 13},
                           {-12.0f / 13, 5.0f / 13},
                           {8.0f / 17, -15.0f / 17},
                           {-0.28f, -0.96f},
                           {20.0f / 29, 21.0f / 29},
                           {0.0f, 1.0f},
                           {-0.96f, 0.28f}};

// A quad in strip order, turned about its centre; u1 < u0 mirrors it.
void Quad(Vertex* q, float x, float y, float w, float h, Turn t, std::uint32_t color, float u0, float v0, float u1,
          float v1, float z = 0.0f) {
  const float xs[4] = {-w / 2, w / 2, -w / 2, w / 2}, ys[4] = {-h / 2, -h / 2, h / 2, h / 2};
  const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    q[i] = Vertex{
        x + xs[i] * t.c - ys[i] * t.s - 0.5f, y + xs[i] * t.s + ys[i] * t.c - 0.5f, z, 1.0f, color, us[i], vs[i]};
  }
}

std::shared_ptr<Texture> Sheet(int size, int levels, std::mt19937& rng, bool holes) {
  auto texture = Texture::Create(size, size, levels, Usage::None, Format::A8R8G8B8);
  for (int level = 0; level < texture->LevelCount(); ++level) {
    const int side = texture->Width(level);
    std::uint32_t* bits = texture->Lock(level).bits;
    for (int i = 0; i < side * side; ++i) {
      const std::uint32_t pick = rng() % 8;
      std::uint32_t a = pick < 5 ? 255u : pick == 5 ? 0u : rng() & 0xFFu;
      if (holes && (i % side) % 16 > 12) a = 0;
      bits[i] = (a << 24) | (rng() & 0x00FFFFFFu);
    }
  }
  return texture;
}

// Tiles in three layers, turned translucent sprites in every blend, tint and
// filter, shaded and depth-tested triangles, a narrower viewport, a picture
// drawn into a texture and shown turned, and a fade over all.
void DrawBusyFrame(Device& device) {
  std::mt19937 rng(2026);
  const auto tiles = Sheet(256, 1, rng, true);
  const auto sprites = Sheet(128, 3, rng, false);
  const auto canvas = Texture::Create(256, 256, 1, Usage::RenderTarget, Format::A8R8G8B8);
  auto set = [&](RenderState s, auto v) { device.SetRenderState(s, v); };
  auto filter = [&](Filter f) {
    device.SetSamplerState(0, SamplerState::MagFilter, f);
    device.SetSamplerState(0, SamplerState::MinFilter, f);
  };
  Vertex q[4];
  auto draw = [&] { device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex)); };

  device.SetVertexFormat(kVertexFormatScreen);
  device.BeginScene();
  device.Clear(kClearTarget | kClearZBuffer, 0xFF102030u, 1.0f, 0);
  set(RenderState::ZWriteEnable, 0u);
  set(RenderState::CullMode, Cull::None);
  set(RenderState::AlphaTestEnable, 1u);
  set(RenderState::AlphaRef, 1u);
  set(RenderState::AlphaFunc, Compare::GreaterEqual);
  set(RenderState::SrcBlend, BlendFactor::SrcAlpha);
  set(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
  device.SetTextureStageState(0, StageState::AlphaOp, TextureOp::Modulate);
  device.SetTextureStageState(0, StageState::ColorArg2, TextureArg::Diffuse);
  device.SetSamplerState(0, SamplerState::MipFilter, Filter::Point);

  // Three tile layers, scrolled so edge tiles are cut: opaque, alpha-tested
  // and blended, then translucent.
  device.SetTexture(0, tiles);
  const std::uint32_t layerColor[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xA0FFFFFFu};
  for (int layer = 0; layer < 3; ++layer) {
    set(RenderState::AlphaBlendEnable, layer == 0 ? 0u : 1u);
    const float scroll = 7.0f + 11.0f * layer;
    for (int ty = 0; ty < 16; ++ty)
      for (int tx = 0; tx < 21; ++tx) {
        const int cell = static_cast<int>(rng() % 64);
        const float u = static_cast<float>(cell % 8) / 8.0f, v = static_cast<float>(cell / 8) / 8.0f;
        Quad(q, tx * 32.0f - scroll + 16.0f, ty * 32.0f - scroll + 16.0f, 32.0f, 32.0f, kTurns[0], layerColor[layer], u,
             v, u + 0.125f, v + 0.125f);
        draw();
      }
  }

  // Sprites: every blend with every tint, point and bilinear, some shrunk to
  // a smaller level, some mirrored, some reaching past the edges.
  device.SetTexture(0, sprites);
  const std::uint32_t tints[] = {0xFFFFFFFFu, 0xC0FFFFFFu, 0xFF80C0FFu, 0x60FF4020u};
  for (int i = 0; i < 160; ++i) {
    if (i == 120) device.SetViewport(Viewport{40, 60, 500, 300, 0.0f, 1.0f});
    device.SetRenderState(RenderState::DestBlend, i % 3 == 0 ? BlendFactor::One : BlendFactor::InvSrcAlpha);
    filter(i % 5 == 0 ? Filter::Linear : Filter::Point);
    const float size = i % 7 == 0 ? 24.0f : 40.0f + static_cast<float>(rng() % 60);
    const float x = static_cast<float>(rng() % 700) - 30.0f, y = static_cast<float>(rng() % 540) - 30.0f;
    const float u = static_cast<float>(rng() % 4) / 4.0f, v = static_cast<float>(rng() % 4) / 4.0f;
    const bool mirror = i % 6 == 1;
    Quad(q, x, y, size, size, kTurns[rng() % 10], tints[i % 4], mirror ? u + 0.25f : u, v, mirror ? u : u + 0.25f,
         v + 0.25f);
    draw();
  }
  device.SetViewport(Viewport{0, 0, kW, kH, 0.0f, 1.0f});
  filter(Filter::Point);

  // Untextured triangles with colours shaded across them, then flat.
  device.SetTexture(0, nullptr);
  device.SetRenderState(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
  for (int i = 0; i < 12; ++i) {
    Vertex tri[3];
    for (Vertex& v : tri) {
      v = Vertex{static_cast<float>(rng() % 800) - 80.0f,
                 static_cast<float>(rng() % 600) - 60.0f,
                 0.0f,
                 1.0f,
                 static_cast<std::uint32_t>(rng()),
                 0.0f,
                 0.0f};
    }
    if (i == 6) set(RenderState::ShadeMode, ShadeMode::Flat);
    device.DrawPrimitiveUP(Primitive::TriangleList, 1, tri, sizeof(Vertex));
  }
  set(RenderState::ShadeMode, ShadeMode::Gouraud);

  // Depth: quads that write depth, then ones behind them that are partly
  // hidden, drawn with sloped depth.
  device.SetTexture(0, sprites);
  set(RenderState::ZWriteEnable, 1u);
  for (int i = 0; i < 6; ++i) {
    Quad(q, 100.0f + 80.0f * i, 200.0f + 30.0f * (i % 3), 90.0f, 70.0f, kTurns[i + 1], tints[i % 4], 0.0f, 0.0f, 1.0f,
         1.0f, i % 2 ? 0.25f : 0.75f);
    q[1].z = 0.5f;
    draw();
  }
  set(RenderState::ZWriteEnable, 0u);

  // A picture drawn into a texture with alpha, then shown turned.
  auto back = device.GetRenderTarget();
  device.SetRenderTarget(canvas->GetSurfaceLevel(0));
  device.Clear(kClearTarget, 0x40204080u, 1.0f, 0);
  for (int i = 0; i < 10; ++i) {
    Quad(q, static_cast<float>(rng() % 256), static_cast<float>(rng() % 256), 64.0f, 48.0f, kTurns[i], tints[i % 4],
         0.0f, 0.0f, 0.5f, 0.5f);
    draw();
  }
  device.SetRenderTarget(back);
  device.SetTexture(0, canvas);
  Quad(q, 320.0f, 240.0f, 300.0f, 220.0f, kTurns[7], 0xE0FFFFFFu, 0.0f, 0.0f, 1.0f, 1.0f);
  draw();

  // The fade.
  device.SetTexture(0, nullptr);
  Quad(q, kW / 2.0f, kH / 2.0f, kW, kH, kTurns[0], 0x80000000u, 0.0f, 0.0f, 0.0f, 0.0f);
  draw();
  device.EndScene();
}

// A 640 x 480 back buffer with a depth surface.
PresentParams FrameParams() {
  PresentParams params;
  params.backBufferWidth = kW;
  params.backBufferHeight = kH;
  params.autoDepthStencil = true;
  return params;
}

std::vector<std::uint32_t> RenderBusyFrame() {
  auto frame = Surface::Create(kW, kH, Format::X8R8G8B8);
  {
    Device device(FrameParams(), nullptr, frame);
    DrawBusyFrame(device);
  }
  return std::vector<std::uint32_t>(frame->Pixels(), frame->Pixels() + kW * kH);
}

std::uint64_t Fnv1a(const std::vector<std::uint32_t>& pixels) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t p : pixels)
    for (int b = 0; b < 4; ++b) {
      h ^= (p >> (8 * b)) & 0xFFu;
      h *= 1099511628211ull;
    }
  return h;
}

// The busy frame as the single-threaded rasteriser drew it before the span
// loops and bands were reworked.
constexpr std::uint64_t kBusyFrameChecksum = 0x8775abd727de6761ull;

// Ends the pool's threads however a test leaves.
struct PoolGuard {
  ~PoolGuard() { g_BandPool.Release(); }
};

TEST(RasterBands, BusyFrameIsTheSameOnEveryPathAndInEveryBandSplit) {
  PoolGuard guard;
  g_BandPool.Init(1, 1);
  SetGeneralPathOnly(true);
  const std::vector<std::uint32_t> reference = RenderBusyFrame();
  SetGeneralPathOnly(false);
  EXPECT_EQ(Fnv1a(reference), kBusyFrameChecksum);

  // Threads and bands: drawn at once, one thread drawing band after band,
  // threads taking bands as they come, more bands than threads, and bands
  // one or two rows high.
  const struct { int threads, bands; } splits[] = {{1, 1}, {1, 3}, {2, 2}, {3, 3}, {8, 8}, {3, 0}, {8, 479}};
  for (const auto& split : splits) {
    g_BandPool.Init(split.threads, split.bands);
    const std::vector<std::uint32_t> frame = RenderBusyFrame();
    ASSERT_EQ(frame.size(), reference.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) differing += frame[i] != reference[i];
    EXPECT_EQ(differing, 0u) << split.threads << " threads, " << split.bands << " bands";
  }
}

// Two devices on two threads end their batches at the same time: one has the
// workers, the other draws its bands itself, and both pictures are whole.
TEST(RasterBands, TwoDevicesOnTwoThreadsShareTheWorkers) {
  PoolGuard guard;
  g_BandPool.Init(1, 1);
  const std::vector<std::uint32_t> reference = RenderBusyFrame();
  g_BandPool.Init(4, 0);
  std::vector<std::uint32_t> other;
  std::thread second([&] {
    for (int i = 0; i < 3; ++i) other = RenderBusyFrame();
  });
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 3; ++i) first = RenderBusyFrame();
  second.join();
  EXPECT_TRUE(first == reference);
  EXPECT_TRUE(other == reference);
}

// Draws kept for the bands are drawn before anything reads the frame, clears
// it or lets go of what they sample.
TEST(RasterBands, KeptDrawsLandBeforeTheFrameIsReadClearedOrTheirTextureIsGone) {
  PoolGuard guard;
  g_BandPool.Init(2, 4);
  PresentParams params;
  params.backBufferWidth = plat::kFrameWidth;
  params.backBufferHeight = plat::kFrameHeight;
  Device device(params, nullptr, FrameSurface());
  device.SetVertexFormat(kVertexFormatScreen);
  device.SetRenderState(RenderState::CullMode, Cull::None);
  auto pixel = [](int x, int y) { return plat::FramePixels()[static_cast<std::size_t>(y) * plat::kFrameWidth + x]; };
  Vertex q[4];
  device.BeginScene();
  device.Clear(kClearTarget, 0xFF000000u, 1.0f, 0);

  // Read in the middle of the scene.
  Quad(q, 20.0f, 20.0f, 10.0f, 10.0f, kTurns[0], 0xFF00FF00u, 0.0f, 0.0f, 0.0f, 0.0f);
  device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex));
  EXPECT_EQ(pixel(20, 20), 0xFF00FF00u);

  // A clear after a draw wins.
  Quad(q, 100.0f, 100.0f, 10.0f, 10.0f, kTurns[1], 0xFFFF0000u, 0.0f, 0.0f, 0.0f, 0.0f);
  device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex));
  device.Clear(kClearTarget, 0xFF0000FFu, 1.0f, 0);
  EXPECT_EQ(pixel(100, 100), 0xFF0000FFu);

  // The only reference to a texture goes while its draw is still kept.
  {
    auto texture = Texture::Create(1, 1, 1, Usage::None, Format::A8R8G8B8);
    texture->Lock(0).bits[0] = 0xFFABCDEFu;
    device.SetTexture(0, texture);
  }
  Quad(q, 200.0f, 200.0f, 10.0f, 10.0f, kTurns[2], 0xFFFFFFFFu, 0.0f, 0.0f, 1.0f, 1.0f);
  device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex));
  device.SetTexture(0, nullptr);
  device.EndScene();
  EXPECT_EQ(pixel(200, 200), 0xFFABCDEFu);
}

// A texture drawn into while it is sampled reads what the draws before it left
// there, as drawing each at once does: rows copied upwards one by one, each
// from the row below, which a band drawn top first would not yet have.
TEST(RasterBands, ATextureSampledWhileDrawnIntoReadsTheDrawsBefore) {
  PoolGuard guard;
  auto drawInto = [](int threads, int bands) {
    g_BandPool.Init(threads, bands);
    auto texture = Texture::Create(16, 16, 1, Usage::RenderTarget, Format::A8R8G8B8);
    PresentParams params;
    params.backBufferWidth = 16;
    params.backBufferHeight = 16;
    Device device(params, nullptr, Surface::Create(16, 16, Format::X8R8G8B8));
    device.SetVertexFormat(kVertexFormatScreen);
    device.SetRenderState(RenderState::CullMode, Cull::None);
    device.SetRenderTarget(texture->GetSurfaceLevel(0));
    device.Clear(kClearTarget, 0xFF102030u, 1.0f, 0);
    Vertex q[4];
    Quad(q, 8.0f, 15.5f, 16.0f, 1.0f, kTurns[0], 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f, 0.0f);
    device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex));
    device.SetTexture(0, texture);
    for (int row = 14; row >= 0; --row) {
      // Row `row` copies row + 1, darkened a little.
      const float v = (static_cast<float>(row) + 1.5f) / 16.0f;
      Quad(q, 8.0f, row + 0.5f, 16.0f, 1.0f, kTurns[0], 0xFFF0F0F0u, 0.0f, v, 1.0f, v);
      device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex));
    }
    device.FlushDraws();
    const std::uint32_t* bits = texture->GetSurfaceLevel(0)->Pixels();
    return std::vector<std::uint32_t>(bits, bits + 16 * 16);
  };
  const std::vector<std::uint32_t> once = drawInto(1, 1);
  EXPECT_EQ(once[3], 0xFF676767u);  // 0xFF x (0xF0 / 0xFF)^15, rounded at each row
  EXPECT_EQ(drawInto(1, 16), once);
  EXPECT_EQ(drawInto(4, 16), once);
}

// Clears among the draws: a colour clear of part of the frame is kept in order
// with them, a depth clear lands after the depth they wrote; one draw call
// with more triangles than are ever kept is drawn in order across the limit.
TEST(RasterBands, ClearsAndLongDrawCallsKeepTheirOrder) {
  PoolGuard guard;
  auto render = [](int threads, int bands) {
    g_BandPool.Init(threads, bands);
    auto frame = Surface::Create(kW, kH, Format::X8R8G8B8);
    Device device(FrameParams(), nullptr, frame);
    device.SetVertexFormat(kVertexFormatScreen);
    device.SetRenderState(RenderState::CullMode, Cull::None);
    device.SetRenderState(RenderState::ZFunc, Compare::Less);
    Vertex q[4];
    auto draw = [&] { device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex)); };
    device.BeginScene();
    device.Clear(kClearTarget | kClearZBuffer, 0xFF102030u, 1.0f, 0);
    Quad(q, 320.0f, 240.0f, 500.0f, 400.0f, kTurns[1], 0xFF00FF00u, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f);
    draw();
    device.SetViewport(Viewport{100, 50, 300, 200, 0.0f, 1.0f});
    device.Clear(kClearTarget, 0xFFFF0000u, 1.0f, 0);
    device.SetViewport(Viewport{0, 0, kW, kH, 0.0f, 1.0f});
    Quad(q, 200.0f, 150.0f, 120.0f, 90.0f, kTurns[3], 0xFF0000FFu, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f);
    draw();  // behind the first quad where it overlaps it
    device.SetViewport(Viewport{300, 200, 200, 200, 0.0f, 1.0f});
    device.Clear(kClearZBuffer, 0, 0.75f, 0);
    device.SetViewport(Viewport{0, 0, kW, kH, 0.0f, 1.0f});
    Quad(q, 400.0f, 300.0f, 300.0f, 200.0f, kTurns[2], 0xFFFFFF00u, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f);
    draw();  // in front only where the depth was cleared

    // A fan of thin slivers in one call, more than the kept list holds, each
    // over the one before.
    constexpr int kSlivers = 20000;
    std::vector<Vertex> fan(kSlivers + 2);
    fan[0] = Vertex{320.0f, 240.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    for (int i = 0; i <= kSlivers; ++i) {
      const float a = 6.0f * static_cast<float>(i) / kSlivers;
      const std::uint32_t shade = static_cast<std::uint32_t>(i * 7) & 0xFFu;
      fan[i + 1] = Vertex{320.0f + 200.0f * std::cos(a),
                          240.0f + 200.0f * std::sin(a),
                          0.0f,
                          1.0f,
                          0xFF000000u | (shade << 16) | shade,
                          0.0f,
                          0.0f};
    }
    device.SetRenderState(RenderState::ZEnable, 0u);
    device.DrawPrimitiveUP(Primitive::TriangleFan, kSlivers, fan.data(), sizeof(Vertex));
    device.EndScene();
    return std::vector<std::uint32_t>(frame->Pixels(), frame->Pixels() + kW * kH);
  };
  const std::vector<std::uint32_t> once = render(1, 1);
  auto at = [&](int x, int y) { return once[static_cast<std::size_t>(y) * kW + x]; };
  EXPECT_EQ(at(20, 20), 0xFF102030u);
  EXPECT_EQ(at(110, 60), 0xFFFF0000u);   // the partial clear over the first quad
  EXPECT_EQ(at(468, 219), 0xFFFFFF00u);  // where only the depth clear lets it through
  for (const auto& split : {std::pair{1, 3}, std::pair{2, 2}, std::pair{3, 0}, std::pair{8, 479}}) {
    EXPECT_TRUE(render(split.first, split.second) == once) << split.first << " threads, " << split.second << " bands";
  }
}

// A batch covering fewer pixels than the pool's limit is drawn by the
// calling thread without waking the workers; a bigger one is handed to them.
TEST(RasterBands, SmallBatchesAreDrawnWithoutTheWorkers) {
  PoolGuard guard;
  g_BandPool.Init(4, 0, 40000);
  auto frame = Surface::Create(kW, kH, Format::X8R8G8B8);
  Device device(FrameParams(), nullptr, frame);
  device.SetVertexFormat(kVertexFormatScreen);
  device.SetRenderState(RenderState::CullMode, Cull::None);
  Vertex q[4];
  auto drawFrame = [&](float side, std::uint32_t color) {
    device.BeginScene();
    Quad(q, 320.0f, 240.0f, side, side, kTurns[0], color, 0.0f, 0.0f, 0.0f, 0.0f);
    device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex));
    device.EndScene();
  };
  const std::uint64_t before = g_BandPool.WorkerBatches();
  drawFrame(199.0f, 0xFF00FF00u);  // 39601 pixels
  EXPECT_EQ(g_BandPool.WorkerBatches(), before);
  EXPECT_EQ(frame->Pixels()[240 * kW + 320], 0xFF00FF00u);
  drawFrame(200.0f, 0xFFFF0000u);  // 40000
  EXPECT_EQ(g_BandPool.WorkerBatches(), before + 1);
  EXPECT_EQ(frame->Pixels()[240 * kW + 320], 0xFFFF0000u);
}

}  // namespace
