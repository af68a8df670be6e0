/*
 * A software device that keeps render, sampler and stage state in flat arrays and snapshots them
 * into a PipelineState for each draw. When the band pool has more than one band, draws and colour
 * clears are kept in the device's DrawList. They are drawn band by band across threads when a
 * scene ends, on Present, on a target or depth change, before a depth clear or when the list
 * fills. Devices holding kept draws sit in a global list, so FlushPendingDraws can draw everything
 * before the frame is read. Adapter builds each device with a presenter and a back buffer.
 */
#include "platform/render/device.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

#include "platform/backend.h"
#include "platform/fault_injection.h"
#include "platform/frame_buffer.h"
#include "platform/render/band_pool.h"
#include "platform/render/pixel_fill.h"

namespace plat::render {
namespace {

// Far more than any frame draws; refuses counts that would read past any
// plausible vertex array.
constexpr std::uint32_t kMaxPrimitivesPerDraw = 1u << 20;

// Float states such as FogStart and FogEnd are stored as their bit patterns in the same uint32
// arrays as the other states.
std::uint32_t FloatBits(float f) { return std::bit_cast<std::uint32_t>(f); }

// When false, clears and draws still validate, count and flush, but touch no pixels.
bool g_rasterizing = true;

// More kept triangles than this are drawn at once: the list stays small even
// for a frame that never ends its scene.
constexpr std::size_t kMaxPendingTriangles = 1u << 14;
// Triangles one draw may keep: a quad cut by the guard band in two clipped
// triangles of up to five pieces each.
constexpr std::size_t kMostPerDraw = 10;

// Devices that have draws kept, so reading the frame can draw them first.
std::mutex g_pendingMutex;
std::vector<Device*> g_pendingDevices;

// Treats the list as a set: registering a device twice adds it once, and removing an absent device
// does nothing.
void NotePending(Device* device, bool pending) {
  std::lock_guard<std::mutex> lock(g_pendingMutex);
  const auto it = std::find(g_pendingDevices.begin(), g_pendingDevices.end(), device);
  if (pending && it == g_pendingDevices.end()) g_pendingDevices.push_back(device);
  if (!pending && it != g_pendingDevices.end()) g_pendingDevices.erase(it);
}

// Adapts DrawList to BandPool's function-pointer form; the context is the device's pending_ list.
void DrawBand(void* list, int y0, int y1) { static_cast<const DrawList*>(list)->DrawRows(y0, y1); }

}  // namespace

// Copies the list under the lock and flushes outside it. FlushDraws calls NotePending, which takes
// g_pendingMutex, so flushing while holding the lock would deadlock.
void FlushPendingDraws() {
  std::vector<Device*> devices;
  {
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    devices = g_pendingDevices;
  }
  for (Device* device : devices) device->FlushDraws();
}

// Run returns only when every band is drawn, so the list can then be cleared. Run's pixel count
// lets small lists skip the workers. The textures kept alive for the draws are released
// afterwards, and the device leaves the pending list.
void Device::FlushDraws() {
  if (pending_.Empty()) return;
  g_BandPool.Run(pending_.Rows(), &DrawBand, &pending_, pending_.Pixels());
  pending_.Clear();
  pendingTextures_.clear();
  NotePending(this, false);
}

void SetRasterizing(bool on) { g_rasterizing = on; }
bool Rasterizing() { return g_rasterizing; }

// The back buffer's real size replaces the requested one. The automatic depth surface, if asked
// for, matches that size in D16.
Device::Device(const PresentParams& params, std::unique_ptr<Presenter> presenter, std::shared_ptr<Surface> backBuffer)
    : params_(params), presenter_(std::move(presenter)), backBuffer_(std::move(backBuffer)) {
  params_.backBufferWidth = backBuffer_->Width();
  params_.backBufferHeight = backBuffer_->Height();
  if (params_.autoDepthStencil) autoDepth_ = Surface::Create(backBuffer_->Width(), backBuffer_->Height(), Format::D16);
  ApplyDefaultStates();
}

// Draws anything still kept, which also removes this device from g_pendingDevices before the
// pointer goes stale.
Device::~Device() { FlushDraws(); }

// Used by the constructor and by Reset. Depth testing starts on only when an automatic depth
// surface exists. Target, depth surface and viewport return to the back buffer.
void Device::ApplyDefaultStates() {
  auto set = [&](RenderState s, std::uint32_t v) { renderStates_[static_cast<std::size_t>(s)] = v; };
  set(RenderState::ZEnable, autoDepth_ ? 1u : 0u);
  set(RenderState::ZWriteEnable, 1u);
  set(RenderState::ZFunc, static_cast<std::uint32_t>(Compare::LessEqual));
  set(RenderState::AlphaBlendEnable, 0u);
  set(RenderState::SrcBlend, static_cast<std::uint32_t>(BlendFactor::One));
  set(RenderState::DestBlend, static_cast<std::uint32_t>(BlendFactor::Zero));
  set(RenderState::AlphaTestEnable, 0u);
  set(RenderState::AlphaRef, 0u);
  set(RenderState::AlphaFunc, static_cast<std::uint32_t>(Compare::Always));
  set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::CounterClockwise));
  set(RenderState::Lighting, 1u);
  set(RenderState::DitherEnable, 0u);
  set(RenderState::Ambient, 0u);
  set(RenderState::NormalizeNormals, 0u);
  set(RenderState::ShadeMode, static_cast<std::uint32_t>(ShadeMode::Gouraud));
  set(RenderState::FogEnable, 0u);
  set(RenderState::FogColor, 0u);
  set(RenderState::FogTableMode, static_cast<std::uint32_t>(FogMode::None));
  set(RenderState::FogStart, FloatBits(0.0f));
  set(RenderState::FogEnd, FloatBits(1.0f));
  set(RenderState::RangeFogEnable, 0u);

  samplerStates_[static_cast<std::size_t>(SamplerState::MagFilter)] = static_cast<std::uint32_t>(Filter::Point);
  samplerStates_[static_cast<std::size_t>(SamplerState::MinFilter)] = static_cast<std::uint32_t>(Filter::Point);
  samplerStates_[static_cast<std::size_t>(SamplerState::MipFilter)] = static_cast<std::uint32_t>(Filter::None);
  samplerStates_[static_cast<std::size_t>(SamplerState::AddressU)] = static_cast<std::uint32_t>(Address::Wrap);
  samplerStates_[static_cast<std::size_t>(SamplerState::AddressV)] = static_cast<std::uint32_t>(Address::Wrap);

  stageStates_[static_cast<std::size_t>(StageState::ColorOp)] = static_cast<std::uint32_t>(TextureOp::Modulate);
  stageStates_[static_cast<std::size_t>(StageState::ColorArg1)] = static_cast<std::uint32_t>(TextureArg::Texture);
  stageStates_[static_cast<std::size_t>(StageState::ColorArg2)] = static_cast<std::uint32_t>(TextureArg::Current);
  stageStates_[static_cast<std::size_t>(StageState::AlphaOp)] = static_cast<std::uint32_t>(TextureOp::SelectArg1);
  stageStates_[static_cast<std::size_t>(StageState::AlphaArg1)] = static_cast<std::uint32_t>(TextureArg::Texture);
  stageStates_[static_cast<std::size_t>(StageState::AlphaArg2)] = static_cast<std::uint32_t>(TextureArg::Current);

  transforms_.fill(Matrix::Identity());
  lights_.fill(Light{});
  lightEnabled_.fill(false);
  texture_.reset();
  vertexFormat_ = 0;
  renderTarget_ = backBuffer_;
  depthStencil_ = autoDepth_;
  viewport_ = Viewport{0, 0, backBuffer_->Width(), backBuffer_->Height(), 0.0f, 1.0f};
}

// Nested BeginScene calls are refused; scenes do not stack.
Result Device::BeginScene() {
  if (inScene_) return Result::InvalidCall;
  inScene_ = true;
  return Result::Ok;
}

// Kept draws are drawn here, so a scene's pixels are complete when EndScene returns.
Result Device::EndScene() {
  if (!inScene_) return Result::InvalidCall;
  FlushDraws();
  inScene_ = false;
  return Result::Ok;
}

// A lost device refuses until a successful Reset. Kept draws are drawn before presenting, so the
// presenter sees the finished back buffer.
Result Device::Present() {
  if (lost_) return Result::DeviceLost;
  if (inScene_) return Result::InvalidCall;
  FlushDraws();
  ++stats_.presents;
  if (presenter_) presenter_->Present(*backBuffer_);
  return Result::Ok;
}

// Kept draws are drawn before anything changes. A refused switch, or the armed fault, marks the
// device lost, and Present then returns DeviceLost.
Result Device::Reset(const PresentParams& params) {
  FlushDraws();
  ++stats_.resets;
  // The armed fault stands for a window system that refuses the switch.
  if (FaultArmed(Fault::ResetGraphicsDevice) || (presenter_ && !presenter_->SetWindowed(params.windowed))) {
    lost_ = true;
    return Result::Failed;
  }
  // The back buffer keeps the size it was made with.
  const int width = params_.backBufferWidth, height = params_.backBufferHeight;
  params_ = params;
  params_.backBufferWidth = width;
  params_.backBufferHeight = height;
  inScene_ = false;
  lost_ = false;
  ApplyDefaultStates();
  return Result::Ok;
}

// Example: with four bands and triangles already kept, a target-plus-Z clear flushes them first
// and fills at once. A target-only clear is appended to the list instead.
Result Device::Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t) {
  const bool clearDepth = (flags & kClearZBuffer) && depthStencil_;
  // Depth is cleared at once (a whole clear only notes the value), so kept
  // draws, which may read or write it, go first; a colour clear is kept in
  // order with the draws and filled band by band.
  const bool keep = g_BandPool.Bands() > 1 && !(clearDepth && !pending_.Empty());
  if (!keep) FlushDraws();
  if (!g_rasterizing) return Result::Ok;
  const int x0 = viewport_.x, y0 = viewport_.y, x1 = viewport_.x + viewport_.width, y1 = viewport_.y + viewport_.height;
  if ((flags & kClearTarget) && renderTarget_ && !renderTarget_->IsDepth()) {
    Surface& s = *renderTarget_;
    // A surface without alpha always gets opaque colour: argb 0x00112233 is stored as 0xFF112233.
    const std::uint32_t value = s.HasAlpha() ? argb : (argb | 0xFF000000u);
    const int cx0 = std::clamp(x0, 0, s.Width()), cx1 = std::clamp(x1, 0, s.Width());
    const int cy0 = std::clamp(y0, 0, s.Height()), cy1 = std::clamp(y1, 0, s.Height());
    if (keep) {
      BeforeKeep(nullptr);
      pending_.AddFill(&s, cx0, cy0, cx1, cy1, value);
    } else {
      for (int y = cy0; y < cy1 && cx0 < cx1; ++y) {
        std::uint32_t* row = s.Pixels() + static_cast<std::size_t>(y) * s.Width();
        FillPixels(row + cx0, static_cast<std::size_t>(cx1 - cx0), value);
      }
    }
  }
  // Out-of-range depth is clamped, so z = 1.5 fills 1.0.
  if (clearDepth) depthStencil_->FillDepth(std::clamp(z, 0.0f, 1.0f), x0, y0, x1, y1);
  return Result::Ok;
}

// Bounds are checked against the current render target. With a 640-wide target, x = 600 and width
// = 50 reach 650 and are refused, while a zero width or height is accepted.
Result Device::SetViewport(const Viewport& viewport) {
  if (!renderTarget_ || viewport.x < 0 || viewport.y < 0 || viewport.width < 0 || viewport.height < 0 ||
      viewport.x + viewport.width > renderTarget_->Width() || viewport.y + viewport.height > renderTarget_->Height()) {
    return Result::InvalidCall;
  }
  viewport_ = viewport;
  return Result::Ok;
}

// Unknown states are ignored, and each accepted call is counted per state in stats_.
void Device::SetRenderState(RenderState state, std::uint32_t value) {
  const auto i = static_cast<std::size_t>(state);
  if (i >= renderStates_.size()) return;
  ++stats_.renderStateCalls[i];
  renderStates_[i] = value;
}

// Only sampler 0 exists; other samplers, and their reads through GetSamplerState, are ignored and
// give 0.
void Device::SetSamplerState(int sampler, SamplerState state, std::uint32_t value) {
  const auto i = static_cast<std::size_t>(state);
  if (sampler != 0 || i >= samplerStates_.size()) return;
  samplerStates_[i] = value;
}

std::uint32_t Device::GetSamplerState(int sampler, SamplerState state) const {
  const auto i = static_cast<std::size_t>(state);
  return sampler == 0 && i < samplerStates_.size() ? samplerStates_[i] : 0u;
}

void Device::SetTextureStageState(int stage, StageState state, std::uint32_t value) {
  const auto i = static_cast<std::size_t>(state);
  if (stage != 0 || i >= stageStates_.size()) return;
  stageStates_[i] = value;
}

std::uint32_t Device::GetTextureStageState(int stage, StageState state) const {
  const auto i = static_cast<std::size_t>(state);
  return stage == 0 && i < stageStates_.size() ? stageStates_[i] : 0u;
}

// A null texture is accepted and leaves stage 0 untextured.
Result Device::SetTexture(int stage, std::shared_ptr<Texture> texture) {
  if (stage != 0) return Result::InvalidCall;
  ++stats_.setTextureCalls;
  texture_ = std::move(texture);
  return Result::Ok;
}

// The format is stored even when refused, so later DrawPrimitiveUP calls also fail until the
// screen format is set again.
Result Device::SetVertexFormat(std::uint32_t format) {
  vertexFormat_ = format;
  return format == kVertexFormatScreen ? Result::Ok : Result::InvalidCall;
}

// Snapshots the state for one draw. The texture is held only as a raw pointer; kept draws rely on
// pendingTextures_ to keep it alive. Any shade mode other than Flat counts as Gouraud.
PipelineState Device::Pipeline() const {
  auto rs = [&](RenderState s) { return renderStates_[static_cast<std::size_t>(s)]; };
  auto ss = [&](StageState s) { return stageStates_[static_cast<std::size_t>(s)]; };
  PipelineState p;
  p.texture = texture_.get();
  p.zEnable = rs(RenderState::ZEnable) != 0;
  p.zWrite = rs(RenderState::ZWriteEnable) != 0;
  p.zFunc = static_cast<Compare>(rs(RenderState::ZFunc));
  p.blendEnable = rs(RenderState::AlphaBlendEnable) != 0;
  p.srcBlend = static_cast<BlendFactor>(rs(RenderState::SrcBlend));
  p.destBlend = static_cast<BlendFactor>(rs(RenderState::DestBlend));
  p.alphaTest = rs(RenderState::AlphaTestEnable) != 0;
  p.alphaFunc = static_cast<Compare>(rs(RenderState::AlphaFunc));
  p.alphaRef = rs(RenderState::AlphaRef);
  p.cull = static_cast<Cull>(rs(RenderState::CullMode));
  p.gouraud = rs(RenderState::ShadeMode) != static_cast<std::uint32_t>(ShadeMode::Flat);
  p.mipFilter = static_cast<Filter>(samplerStates_[static_cast<std::size_t>(SamplerState::MipFilter)]);
  p.magFilter = static_cast<Filter>(samplerStates_[static_cast<std::size_t>(SamplerState::MagFilter)]);
  p.minFilter = static_cast<Filter>(samplerStates_[static_cast<std::size_t>(SamplerState::MinFilter)]);
  p.colorOp = static_cast<TextureOp>(ss(StageState::ColorOp));
  p.colorArg1 = static_cast<TextureArg>(ss(StageState::ColorArg1));
  p.colorArg2 = static_cast<TextureArg>(ss(StageState::ColorArg2));
  p.alphaOp = static_cast<TextureOp>(ss(StageState::AlphaOp));
  p.alphaArg1 = static_cast<TextureArg>(ss(StageState::AlphaArg1));
  p.alphaArg2 = static_cast<TextureArg>(ss(StageState::AlphaArg2));
  // Values outside the known sets fall back to the defaults rather than
  // reaching the rasteriser as unnamed numbers.
  auto validCompare = [](Compare c) { return c >= Compare::Never && c <= Compare::Always; };
  auto validBlend = [](BlendFactor f) { return f >= BlendFactor::Zero && f <= BlendFactor::InvDestColor; };
  if (!validCompare(p.zFunc)) p.zFunc = Compare::LessEqual;
  if (!validCompare(p.alphaFunc)) p.alphaFunc = Compare::Always;
  if (!validBlend(p.srcBlend)) p.srcBlend = BlendFactor::One;
  if (!validBlend(p.destBlend)) p.destBlend = BlendFactor::Zero;
  // Any value other than None or Clockwise culls counter-clockwise.
  if (p.cull != Cull::None && p.cull != Cull::Clockwise) p.cull = Cull::CounterClockwise;
  return p;
}

// count is in triangles. A list reads 3 * count vertices; a strip or a fan reads count + 2.
Result Device::DrawPrimitiveUP(Primitive type, std::uint32_t count, const void* vertices, std::uint32_t stride) {
  if (vertexFormat_ != kVertexFormatScreen || !vertices || stride < sizeof(Vertex) || count == 0 ||
      count > kMaxPrimitivesPerDraw) {
    return Result::InvalidCall;
  }
  if (type != Primitive::TriangleList && type != Primitive::TriangleStrip && type != Primitive::TriangleFan) {
    return Result::InvalidCall;
  }
  if (!renderTarget_ || renderTarget_->IsDepth()) return Result::InvalidCall;
  ++stats_.draws;
  if (!g_rasterizing) {
    stats_.triangles += count;
    return Result::Ok;
  }
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  // Copies only the first sizeof(Vertex) bytes of each stride, so vertices may be unaligned and
  // carry extra trailing fields.
  auto vertex = [&](std::uint32_t i) {
    Vertex v;
    std::memcpy(&v, bytes + static_cast<std::size_t>(i) * stride, sizeof(Vertex));
    return v;
  };

  // Draws are clipped to the viewport, clamped to the target's size.
  RasterTarget target;
  target.color = renderTarget_.get();
  target.depth = depthStencil_.get();
  target.clipX0 = std::clamp(viewport_.x, 0, renderTarget_->Width());
  target.clipY0 = std::clamp(viewport_.y, 0, renderTarget_->Height());
  target.clipX1 = std::clamp(viewport_.x + viewport_.width, 0, renderTarget_->Width());
  target.clipY1 = std::clamp(viewport_.y + viewport_.height, 0, renderTarget_->Height());
  const PipelineState state = Pipeline();

  // With more than one band the triangles are set up now and drawn band by
  // band when the batch ends; with one they are drawn at once.
  bool keep = g_BandPool.Bands() > 1;
  // Compares every mip level of the sampled texture with the target. If one is the target, keep
  // becomes false and the list is flushed.
  if (keep && texture_ && texture_->GetUsage() == Usage::RenderTarget) {
    // A texture sampled while it is being drawn into reads what the draws
    // before left in it: those draw first, and this one at once, in order.
    for (int level = 0; level < texture_->LevelCount() && keep; ++level) {
      keep = texture_->GetSurfaceLevel(level) != renderTarget_;
    }
    if (!keep) FlushDraws();
  }
  // A two-triangle strip is handed over as one quad of four corners rather than two triangles.
  if (type == Primitive::TriangleStrip && count == 2) {
    const Vertex corners[4] = {vertex(0), vertex(1), vertex(2), vertex(3)};
    stats_.triangles += 2;
    if (keep) {
      BeforeKeep(texture_);
      pending_.AddQuad(target, state, corners);
    } else {
      DrawQuad(target, state, corners);
    }
    return Result::Ok;
  }
  // Fan example: n = 1 takes vertices 0, 2 and 3. Strip example: n = 1 takes 2, 1 and 3.
  for (std::uint32_t n = 0; n < count; ++n) {
    Vertex a, b, c;
    switch (type) {
      case Primitive::TriangleList:
        a = vertex(3 * n), b = vertex(3 * n + 1), c = vertex(3 * n + 2);
        break;
      case Primitive::TriangleStrip:
        // Every second triangle of a strip is taken in swapped order so all
        // keep the winding of the first.
        if (n % 2 == 0)
          a = vertex(n), b = vertex(n + 1), c = vertex(n + 2);
        else
          a = vertex(n + 1), b = vertex(n), c = vertex(n + 2);
        break;
      case Primitive::TriangleFan:
        a = vertex(0), b = vertex(n + 1), c = vertex(n + 2);
        break;
    }
    ++stats_.triangles;
    if (keep) {
      BeforeKeep(texture_);
      pending_.AddTriangle(target, state, a, b, c);
    } else {
      DrawTriangle(target, state, a, b, c);
    }
  }
  return Result::Ok;
}

// Makes room for one more kept draw (a full list is drawn first, so one draw
// call with many triangles keeps no more than the limit) and keeps the
// texture it samples, if any, alive until it is drawn.
void Device::BeforeKeep(const std::shared_ptr<Texture>& sampled) {
  // Example: with 16,380 triangles kept, 16,380 + 10 exceeds 16,384, so the list is drawn first.
  if (pending_.Size() + kMostPerDraw > kMaxPendingTriangles) FlushDraws();
  // Registers the device when its first draw is kept.
  if (pending_.Empty()) NotePending(this, true);
  // Only consecutive repeats are skipped, so a texture sampled again after another one is stored
  // again; the list is cleared on each flush.
  if (sampled && (pendingTextures_.empty() || pendingTextures_.back() != sampled)) {
    pendingTextures_.push_back(sampled);
  }
}

// Kept draws finish on the old target before the switch. The viewport resets to cover the whole
// new target.
Result Device::SetRenderTarget(std::shared_ptr<Surface> surface) {
  if (!surface || surface->IsDepth()) return Result::InvalidCall;
  FlushDraws();
  renderTarget_ = std::move(surface);
  viewport_ = Viewport{0, 0, renderTarget_->Width(), renderTarget_->Height(), 0.0f, 1.0f};
  return Result::Ok;
}

// A null surface is accepted and leaves the device without depth.
Result Device::SetDepthStencilSurface(std::shared_ptr<Surface> surface) {
  if (surface && !surface->IsDepth()) return Result::InvalidCall;
  FlushDraws();
  depthStencil_ = std::move(surface);
  return Result::Ok;
}

// Transforms and lights are only stored; neither Pipeline nor DrawPrimitiveUP reads them.
void Device::SetTransform(TransformKind kind, const Matrix& matrix) {
  transforms_[static_cast<std::size_t>(kind)] = matrix;
}

Matrix Device::GetTransform(TransformKind kind) const { return transforms_[static_cast<std::size_t>(kind)]; }

void Device::SetLight(int index, const Light& light) {
  if (index >= 0 && index < static_cast<int>(lights_.size())) lights_[static_cast<std::size_t>(index)] = light;
}

void Device::LightEnable(int index, bool enable) {
  if (index >= 0 && index < static_cast<int>(lightEnabled_.size())) {
    lightEnabled_[static_cast<std::size_t>(index)] = enable;
  }
}

// Returns null until the platform is initialised.
std::unique_ptr<Adapter> Adapter::Open() {
  if (!IsInitialised()) return nullptr;
  return std::make_unique<Adapter>();
}

// Returns null when the armed fault, the presenter or the back buffer fails. Only a back buffer of
// the frame's size shares the frame surface; any other size gets its own X8R8G8B8 surface.
std::unique_ptr<Device> Adapter::CreateDevice(DeviceKind kind, const PresentParams& params) const {
  if (FaultArmed(Fault::CreateGraphicsDevice)) return nullptr;
  std::unique_ptr<Presenter> presenter =
      CurrentBackend() == Backend::Headless ? CreateHeadlessPresenter(params) : CreateSdlPresenter(kind, params);
  if (!presenter) return nullptr;
  // The frame the harness and the frame dumps read is the back buffer when
  // the sizes agree (always, for the game's 640 x 480 window).
  std::shared_ptr<Surface> backBuffer;
  if (params.backBufferWidth == kFrameWidth && params.backBufferHeight == kFrameHeight) {
    backBuffer = FrameSurface();
  } else {
    backBuffer = Surface::Create(params.backBufferWidth, params.backBufferHeight, Format::X8R8G8B8);
  }
  if (!backBuffer) return nullptr;
  return std::make_unique<Device>(params, std::move(presenter), std::move(backBuffer));
}

}  // namespace plat::render
