// The worst frame the game can draw: three full layers of 32 x 32 tiles, 200
// translucent rotated sprites and a full-screen fade, on our rasteriser with
// one drawing thread and with one per core (at most 8), and in the same run
// on SDL2's software renderer drawing the same quads. The times side by side
// and their ratios are printed at the end, from the medians when the run
// repeats (--benchmark_repetitions=5, with or without
// --benchmark_report_aggregates_only).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/render/band_pool.h"
#include "platform/render/device.h"
#include "platform/render/texture.h"

namespace {

using namespace plat::render;

// The tiles form 20 columns by 15 rows, which is 300 quads per layer; with 3 layers, 200 sprites
// and the fade, the scene has 1101 quads.
constexpr int kWidth = 640, kHeight = 480, kTile = 32, kSprites = 200;

struct Quad {
  Vertex v[4];  // strip order: top-left, top-right, bottom-left, bottom-right
  int texture;  // 0 tiles, 1 sprites, -1 none
  bool additive;
};

// Texture pixels: a tile sheet with some transparent holes, a sprite sheet
// with a transparent border.
std::vector<std::uint32_t> MakeSheet(int size, bool sprite, std::mt19937& rng) {
  // The sheet is square: size * size pixels, one per row and column.
  std::vector<std::uint32_t> p(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint32_t a = 0xFF;
      // Sprite sheet: alpha is 0 in the first 8 columns and the first 8 rows of every 64-pixel
      // cell.
      if (sprite && (x % 64 < 8 || y % 64 < 8)) a = 0;
      // Tile sheet: alpha is 0 in the 7 x 7 corner from 25 to 31 of every 32-pixel cell.
      if (!sprite && (x % 32) > 24 && (y % 32) > 24) a = 0;
      // Alpha is packed into the top byte above random colour bits.
      p[static_cast<std::size_t>(y) * size + x] = (a << 24) | (rng() & 0x00FFFFFFu);
    }
  return p;
}

Quad MakeQuad(float x, float y, float w, float h, float angle, std::uint32_t color, float u0, float v0, float u1,
              float v1, int texture) {
  Quad q{};
  // Each corner is shifted up and left by half a pixel before rotation.
  const float xs[4] = {x - 0.5f, x + w - 0.5f, x - 0.5f, x + w - 0.5f};
  const float ys[4] = {y - 0.5f, y - 0.5f, y + h - 0.5f, y + h - 0.5f};
  const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
  // The quad turns about its own centre; an angle of 0 gives c = 1 and s = 0, which leaves the
  // corners unchanged.
  const float c = std::cos(angle), s = std::sin(angle), px = x + w / 2, py = y + h / 2;
  for (int i = 0; i < 4; ++i) {
    const float dx = xs[i] - px, dy = ys[i] - py;
    q.v[i] = Vertex{px + dx * c - dy * s, py + dx * s + dy * c, 0.0f, 1.0f, color, us[i], vs[i]};
  }
  q.texture = texture;
  q.additive = false;
  return q;
}

struct Scene {
  std::vector<std::uint32_t> tilePixels, spritePixels;
  std::vector<Quad> quads;
};

const Scene& WorstCase() {
  // The scene is built once with the fixed seed 42, so every run draws the same frame; the one
  // generator feeds the sheets and then the quads in this order.
  static const Scene scene = [] {
    Scene s;
    std::mt19937 rng(42);
    s.tilePixels = MakeSheet(256, false, rng);
    s.spritePixels = MakeSheet(256, true, rng);
    for (int layer = 0; layer < 3; ++layer)
      for (int ty = 0; ty < kHeight / kTile; ++ty)
        for (int tx = 0; tx < kWidth / kTile; ++tx) {
          // The tile sheet has an 8 x 8 grid of 32-pixel cells; cell 19 gives u = 3 * 32 / 256 =
          // 0.375 and v = 2 * 32 / 256 = 0.25, and the quad spans 0.125 in each direction.
          const int cell = static_cast<int>(rng() % 64);
          const float u = (cell % 8) * 32 / 256.0f, v = (cell / 8) * 32 / 256.0f;
          s.quads.push_back(MakeQuad(static_cast<float>(tx * kTile), static_cast<float>(ty * kTile), 32, 32, 0.0f,
                                     0xFFFFFFFFu, u, v, u + 0.125f, v + 0.125f, 0));
        }
    for (int i = 0; i < kSprites; ++i) {
      // The sprite sheet has a 4 x 4 grid of 64-pixel cells, each 0.25 of the sheet wide.
      const int cell = static_cast<int>(rng() % 16);
      const float u = (cell % 4) * 64 / 256.0f, v = (cell / 4) * 64 / 256.0f;
      // Positions are 0..599 and 0..439; angles are rng() % 628 / 100, which gives 0 to 6.27
      // radians. The top byte 0xC0 makes every sprite translucent.
      Quad q = MakeQuad(static_cast<float>(rng() % 600), static_cast<float>(rng() % 440), 64, 64,
                        static_cast<float>(rng() % 628) / 100.0f, 0xC0FFFFFFu, u, v, u + 0.25f, v + 0.25f, 1);
      // Every fourth sprite is additive: 50 of the 200.
      q.additive = i % 4 == 0;
      s.quads.push_back(q);
    }
    // The fade is untextured black with alpha 0x80 over the whole frame.
    s.quads.push_back(MakeQuad(0, 0, kWidth, kHeight, 0.0f, 0x80000000u, 0, 0, 0, 0, -1));
    return s;
  }();
  return scene;
}

void BM_OwnRasterizer(benchmark::State& state) {
  const Scene& scene = WorstCase();
  // The drawing-thread count comes from the benchmark argument; the pool is released after the
  // loop.
  g_BandPool.Init(static_cast<int>(state.range(0)), 0, kDrawAloneBelowPixels);
  auto frame = Surface::Create(kWidth, kHeight, Format::X8R8G8B8);
  PresentParams params;
  params.backBufferWidth = kWidth;
  params.backBufferHeight = kHeight;
  params.autoDepthStencil = true;
  // The device draws into the frame surface, which the loop reads back.
  Device device(params, nullptr, frame);
  std::shared_ptr<Texture> textures[2];
  const std::vector<std::uint32_t>* pixels[2] = {&scene.tilePixels, &scene.spritePixels};
  for (int i = 0; i < 2; ++i) {
    textures[i] = Texture::Create(256, 256, 1, Usage::None, Format::A8R8G8B8);
    // The sheet is copied into level 0 of each texture.
    std::copy(pixels[i]->begin(), pixels[i]->end(), textures[i]->Lock(0).bits);
  }
  // The play world's 2D states.
  device.SetRenderState(RenderState::ZWriteEnable, 0u);
  device.SetRenderState(RenderState::CullMode, Cull::None);
  device.SetRenderState(RenderState::AlphaBlendEnable, 1u);
  device.SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
  device.SetRenderState(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
  device.SetRenderState(RenderState::AlphaTestEnable, 1u);
  device.SetRenderState(RenderState::AlphaRef, 1u);
  device.SetRenderState(RenderState::AlphaFunc, Compare::GreaterEqual);
  device.SetTextureStageState(0, StageState::AlphaOp, TextureOp::Modulate);
  device.SetTextureStageState(0, StageState::ColorArg2, TextureArg::Diffuse);
  device.SetVertexFormat(kVertexFormatScreen);
  for (auto _ : state) {
    device.BeginScene();
    device.Clear(kClearTarget | kClearZBuffer, 0xFF000080u, 1.0f, 0);
    // -2 matches no texture index (-1, 0 or 1), so the first quad always binds its texture.
    int bound = -2;
    // false matches the InvSrcAlpha destination blend set above, so state changes happen only when
    // a quad's mode differs.
    bool additive = false;
    for (const Quad& q : scene.quads) {
      if (q.texture != bound) {
        device.SetTexture(0, q.texture < 0 ? nullptr : textures[q.texture]);
        bound = q.texture;
      }
      if (q.additive != additive) {
        // With SrcAlpha as the source factor, One as the destination gives additive blending.
        device.SetRenderState(RenderState::DestBlend, q.additive ? BlendFactor::One : BlendFactor::InvSrcAlpha);
        additive = q.additive;
      }
      // Two triangles from the four strip-ordered vertices.
      device.DrawPrimitiveUP(Primitive::TriangleStrip, 2, q.v, sizeof(Vertex));
    }
    device.EndScene();
    // Reading one pixel keeps the frame's drawing from being optimised away.
    benchmark::DoNotOptimize(frame->Pixels()[1234]);
  }
  g_BandPool.Release();
}
BENCHMARK(BM_OwnRasterizer)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(DefaultBandThreads())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Sdl2SoftwareRenderer(benchmark::State& state) {
  const Scene& scene = WorstCase();
  // ARGB8888 matches the layout of both the textures and the quad colours.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError("SDL software renderer unavailable");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  SDL_Texture* textures[2];
  const std::vector<std::uint32_t>* pixels[2] = {&scene.tilePixels, &scene.spritePixels};
  for (int i = 0; i < 2; ++i) {
    textures[i] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_UpdateTexture(textures[i], nullptr, pixels[i]->data(), 256 * 4);
  }
  // The triangles 0-1-2 and 1-3-2 cover the strip-ordered corners.
  const int indices[6] = {0, 1, 2, 1, 3, 2};
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 128, 255);
    SDL_RenderClear(renderer);
    for (const Quad& q : scene.quads) {
      SDL_Vertex v[4];
      for (int i = 0; i < 4; ++i) {
        const std::uint32_t c = q.v[i].diffuse;
        v[i].position = SDL_FPoint{q.v[i].x, q.v[i].y};
        // The diffuse colour is ARGB, and each cast keeps the low byte; 0xC0FFFFFF gives r = g = b
        // = 255 and a = 192.
        v[i].color = SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                               static_cast<Uint8>(c >> 24)};
        v[i].tex_coord = SDL_FPoint{q.v[i].u, q.v[i].v};
      }
      SDL_Texture* texture = q.texture < 0 ? nullptr : textures[q.texture];
      const SDL_BlendMode mode = q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
      // SDL uses the texture's mode for textured geometry and the draw mode for the untextured
      // fade, so both are set.
      if (texture) SDL_SetTextureBlendMode(texture, mode);
      SDL_SetRenderDrawBlendMode(renderer, mode);
      SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
    }
    // The flush makes the batched geometry be drawn before the pixel is read.
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(static_cast<std::uint32_t*>(surface->pixels)[1234]);
  }
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_Sdl2SoftwareRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the time per frame of each benchmark for the closing ratio: the
// median when the run repeats, else the one measurement.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keys each run as its function name plus "/" and its arguments, such as
  // "BM_OwnRasterizer/threads:1". Median aggregates and plain runs are kept apart, runs with
  // errors or no iterations are skipped, and the console output is unchanged.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations <= 0 || run.error_occurred) continue;
      const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        // Adjusted times are in the benchmark's own unit, milliseconds for both benchmarks here.
        median[name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration) {
        // When the run repeats, each repetition overwrites this entry; PerFrame prefers the median
        // anyway.
        single[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Milliseconds per frame, or a negative number when it did not run.
  double PerFrame(const std::string& name) const {
    // The median is used first, then the single measurement.
    if (const auto it = median.find(name); it != median.end()) return it->second;
    if (const auto it = single.find(name); it != single.end()) return it->second;
    return -1.0;
  }
  // True once any median has been reported.
  bool Repeated() const { return !median.empty(); }

 private:
  std::map<std::string, double> median, single;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // This must give the same count as the registration so that the name below matches.
  const int threads = DefaultBandThreads();
  const double one = reporter.PerFrame("BM_OwnRasterizer/threads:1");
  const double many = reporter.PerFrame("BM_OwnRasterizer/threads:" + std::to_string(threads));
  const double sdl = reporter.PerFrame("BM_Sdl2SoftwareRenderer");
  std::printf("worst-case frame (%s, ms): own 1 thread %.3f, own %d threads %.3f, SDL2 software renderer %.3f\n",
              reporter.Repeated() ? "medians" : "one run", one, threads, many, sdl);
  // Ratios are printed only when both benchmarks ran; a value above 1 means SDL2 took longer.
  if (sdl > 0.0 && one > 0.0) std::printf("ratio SDL2/own, 1 thread: %.2f\n", sdl / one);
  if (sdl > 0.0 && many > 0.0) std::printf("ratio SDL2/own, %d threads: %.2f\n", threads, sdl / many);
  benchmark::Shutdown();
  return 0;
}
