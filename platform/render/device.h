#pragma once
// The drawing device: render states, the frame being drawn, draws of
// screen-space triangles, presentation to the window and resets between
// windowed and full screen.
//
// States the pre-transformed 2D drawing cannot show (lighting, fog, the
// transforms and lights, dithering) are accepted and kept so they read back,
// but do not change pixels: lighting and transforms never apply to vertices
// that arrive in screen space, table fog starting at depth 500 never reaches
// depths 0 to 1, and dithering does nothing on 32-bit pixels. The linear
// magnifying and shrinking filters sample bilinearly; the mip filter only
// chooses the nearest level.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/rasterizer.h"
#include "platform/render/texture.h"
#include "platform/render/types.h"

namespace plat::render {

// Whether draws and clears write pixels, for the whole process; on unless
// turned off. Off, every call is checked and counted as before and every
// state is kept, only no pixel is written: the headless harness turns it off
// for tests that never look at the picture, which then run much faster.
void SetRasterizing(bool on);
bool Rasterizing();

// Draws every device has kept for its band workers, before someone reads the
// frame. Call it only while no other thread draws.
void FlushPendingDraws();

// Shows finished frames in the window; one per back end.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual bool Present(const Surface& frame) = 0;
  // Switches between a window and desktop full screen; false when it failed.
  virtual bool SetWindowed(bool windowed) = 0;
};

// Counters tests read to see what reached the device.
struct DeviceStats {
  std::uint64_t setTextureCalls = 0;
  std::uint64_t draws = 0;
  std::uint64_t triangles = 0;
  std::uint64_t presents = 0;
  std::uint64_t resets = 0;
  std::array<std::uint64_t, static_cast<std::size_t>(RenderState::Count)> renderStateCalls{};
};

class Device {
 public:
  Device(const PresentParams& params, std::unique_ptr<Presenter> presenter, std::shared_ptr<Surface> backBuffer);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const PresentParams& Params() const { return params_; }

  Result BeginScene();
  Result EndScene();
  // Shows the back buffer. DeviceLost while the device is lost (after a
  // failed reset), until a reset succeeds.
  Result Present();
  // Applies new parameters (windowed or full screen). On success every state
  // returns to its default, no texture is bound and the back buffer and depth
  // surface are the render targets again. A failure leaves the device lost.
  Result Reset(const PresentParams& params);
  bool IsLost() const { return lost_; }

  // Fills the viewport of the render target and/or the depth surface.
  Result Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil);
  Result SetViewport(const Viewport& viewport);
  Viewport GetViewport() const { return viewport_; }

  void SetRenderState(RenderState state, std::uint32_t value);
  template <typename E>
  void SetRenderState(RenderState state, E value) {
    SetRenderState(state, static_cast<std::uint32_t>(value));
  }
  std::uint32_t GetRenderState(RenderState state) const { return renderStates_[static_cast<std::size_t>(state)]; }

  void SetSamplerState(int sampler, SamplerState state, std::uint32_t value);
  template <typename E>
  void SetSamplerState(int sampler, SamplerState state, E value) {
    SetSamplerState(sampler, state, static_cast<std::uint32_t>(value));
  }
  std::uint32_t GetSamplerState(int sampler, SamplerState state) const;

  void SetTextureStageState(int stage, StageState state, std::uint32_t value);
  template <typename E>
  void SetTextureStageState(int stage, StageState state, E value) {
    SetTextureStageState(stage, state, static_cast<std::uint32_t>(value));
  }
  std::uint32_t GetTextureStageState(int stage, StageState state) const;

  // Stage 0 is the only stage that samples; other stages are refused.
  Result SetTexture(int stage, std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

  Result SetVertexFormat(std::uint32_t format);
  // No programmable vertex stage exists; clearing it is all callers do.
  void ClearVertexShader() {}

  // `count` primitives from vertices `stride` bytes apart (at least the size
  // of Vertex). Refused when the vertex format is not the screen format.
  Result DrawPrimitiveUP(Primitive type, std::uint32_t count, const void* vertices, std::uint32_t stride);

  std::shared_ptr<Surface> GetRenderTarget() const { return renderTarget_; }
  // Also resets the viewport to the whole new target, as a target change does.
  Result SetRenderTarget(std::shared_ptr<Surface> surface);
  std::shared_ptr<Surface> GetDepthStencilSurface() const { return depthStencil_; }
  Result SetDepthStencilSurface(std::shared_ptr<Surface> surface);
  const std::shared_ptr<Surface>& BackBuffer() const { return backBuffer_; }

  void SetTransform(TransformKind kind, const Matrix& matrix);
  Matrix GetTransform(TransformKind kind) const;
  void SetLight(int index, const Light& light);
  void LightEnable(int index, bool enable);

  const DeviceStats& Stats() const { return stats_; }

  // Draws what has been kept for the band workers. Ending the scene, showing
  // the frame, clearing, a reset and a change of render target or depth
  // surface do it first; so does reading the frame (FlushPendingDraws).
  void FlushDraws();

 private:
  void ApplyDefaultStates();
  PipelineState Pipeline() const;
  void BeforeKeep(const std::shared_ptr<Texture>& sampled);

  PresentParams params_;
  std::unique_ptr<Presenter> presenter_;
  std::shared_ptr<Surface> backBuffer_;
  std::shared_ptr<Surface> autoDepth_;
  std::shared_ptr<Surface> renderTarget_;
  std::shared_ptr<Surface> depthStencil_;
  std::shared_ptr<Texture> texture_;
  Viewport viewport_;
  std::array<std::uint32_t, static_cast<std::size_t>(RenderState::Count)> renderStates_{};
  std::array<std::uint32_t, static_cast<std::size_t>(SamplerState::Count)> samplerStates_{};
  std::array<std::uint32_t, static_cast<std::size_t>(StageState::Count)> stageStates_{};
  std::array<Matrix, 3> transforms_{};
  std::array<Light, 8> lights_{};
  std::array<bool, 8> lightEnabled_{};
  std::uint32_t vertexFormat_ = 0;
  bool inScene_ = false;
  bool lost_ = false;
  DeviceStats stats_;
  // Draws set up but not yet drawn, with the textures they sample kept alive.
  DrawList pending_;
  std::vector<std::shared_ptr<Texture>> pendingTextures_;
};

// The adapter the device is made on: the desktop display mode and the device
// kinds the back end offers.
class Adapter {
 public:
  // Null when the back end has not been started.
  static std::unique_ptr<Adapter> Open();
  bool GetDisplayMode(DisplayMode* mode) const;
  // Null when this kind of device cannot be made here.
  std::unique_ptr<Device> CreateDevice(DeviceKind kind, const PresentParams& params) const;
};

// Client size of the main window (640 x 480 headless).
bool WindowClientSize(int* width, int* height);
// The mouse pointer over the window: shown in a window, hidden in full screen.
void SetCursorVisible(bool visible);
bool CursorVisible();
// Gives the window this client size, centred on the screen.
void PlaceWindowCentered(int clientWidth, int clientHeight);
// True while the main window fills the screen.
bool WindowIsFullscreen();

// Back-end presenters, used by Adapter::CreateDevice.
std::unique_ptr<Presenter> CreateHeadlessPresenter(const PresentParams& params);
std::unique_ptr<Presenter> CreateSdlPresenter(DeviceKind kind, const PresentParams& params);

}  // namespace plat::render
