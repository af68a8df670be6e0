/*
 * Implements the drawing layer: frames begun and ended under the graphics device lock, the overlay
 * and rectangle fills drawn as screen-space quads, cached blend and sampler states, device reset
 * and the mesh path's effects, render targets and pass table. The blend mode, mesh pass and filter
 * mode live in file-level globals so that repeated selections skip device calls; Init and
 * ResetDevice set all three back to −1, and Release does so for the pass and filter, so that the
 * next selection reaches the device again. ResetDevice has to notify the effects and release the
 * resources before resetting the device, then re-create them afterwards.
 */
#include "engine/graphics/dx_draw.h"

#include <bit>

#include "engine/graphics/builtin_effects.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/screen_vertex.h"
#include "engine/graphics/texture_manager.h"
#include "engine/graphics/view_math.h"

namespace {

using plat::render::BlendFactor;
using plat::render::Matrix;
using plat::render::RenderState;

// −1 until the first SetBlendMode.
int g_blendMode = -1;
// The mesh pass and filter mode last selected (−1: none yet).
int g_meshPass = -1;
int g_filterMode = -1;

// May return null; every caller here checks before using the device.
plat::render::Device* Dev() { return g_GraphicsDevice.GetDevice(); }

// Mesh passes: the effect, its parameter routine, where it draws (0 the back
// buffer, 1 render target A, 2 render target B) and its blending.
enum class PassBlend { Normal, Additive, Off };
struct MeshPassDesc {
  int effect;
  CDXDraw::MeshCallback callback;
  int target;
  PassBlend blend;
  // Becomes the ZWriteEnable state when the pass is selected.
  bool depthWrite;
};

// mTransform is the world matrix times the camera's view-projection (matrix 0). mTransformLight is
// the world times the light's view-projection with the texture-space bias (matrix 3).
void SetCommonParameters(CDXDraw& draw, plat::render::Effect& effect, const Matrix& world) {
  effect.SetMatrix("mTransform", Multiply(world, draw.MeshMatrix(0)));
  effect.SetMatrix("mTransformLight", Multiply(world, draw.MeshMatrix(3)));
}

// Nothing is drawn when the mesh has no draw routine or Begin returns 0. The loop runs at least
// once, so a mesh without materials still draws subset 0. When `materials` is false, the colour
// and Tex0 the effect already holds stay in place.
void DrawSubsets(CDXDraw& draw, plat::render::Effect& effect, const MeshContainerEx& mesh, bool materials) {
  if (!mesh.drawSubset || effect.Begin() == 0) return;
  for (std::size_t i = 0; i < std::max<std::size_t>(1, mesh.materials.size()); ++i) {
    if (materials && i < mesh.materials.size()) {
      const plat::render::ColorValue& c = mesh.materials[i].diffuse;
      const float color[4] = {c.r, c.g, c.b, c.a};
      effect.SetVector("MaterialColor", color);
      effect.SetTexture("Tex0", g_TextureManager.GetTexture(mesh.TextureOf(static_cast<int>(i))));
    }
    mesh.drawSubset(effect, i);
  }
}

void ToonCallback(CDXDraw& draw, const MeshContainerEx& mesh, const Matrix& world) {
  plat::render::Effect* effect = draw.GetEffect(draw.MeshEffectIndex());
  if (!effect) return;
  SetCommonParameters(draw, *effect, world);
  // The light direction is fixed at (1, −1, 1) normalised, and its w of 0 marks it as a direction.
  const plat::render::Vec3 light = Normalize(plat::render::Vec3{1.0f, -1.0f, 1.0f});
  const float direction[4] = {light.x, light.y, light.z, 0.0f};
  effect->SetVector("vLight", direction);
  effect->SetTexture("Tex1", draw.TextureSlot(0));
  effect->SetTexture("Tex2", draw.TextureSlot(2));
  // Only the first bone matrix is passed, and only when it is non-null.
  if (!mesh.boneMatrices.empty() && mesh.boneMatrices.front())
    effect->SetMatrix("mTransformB", *mesh.boneMatrices.front());
  DrawSubsets(draw, *effect, mesh, true);
}

void DepthCallback(CDXDraw& draw, const MeshContainerEx& mesh, const Matrix& world) {
  plat::render::Effect* effect = draw.GetEffect(draw.MeshEffectIndex());
  if (!effect) return;
  // Only the light's view-projection without the bias is used here; pass 2 draws into render
  // target B.
  effect->SetMatrix("mTransform", Multiply(world, draw.MeshMatrix(1)));
  DrawSubsets(draw, *effect, mesh, false);
}

// Tex1 is render target B, and Alpha is always set to 1.
void TwoTextureCallback(CDXDraw& draw, const MeshContainerEx& mesh, const Matrix& world) {
  plat::render::Effect* effect = draw.GetEffect(draw.MeshEffectIndex());
  if (!effect) return;
  SetCommonParameters(draw, *effect, world);
  effect->SetTexture("Tex1", draw.TextureSlot(2));
  effect->SetFloat("Alpha", 1.0f);
  DrawSubsets(draw, *effect, mesh, true);
}

// Each pass uses the effect with the same index. Passes 5 and 6 leave the depth buffer unwritten,
// and pass 6 blends additively.
constexpr MeshPassDesc kMeshPasses[CDXDraw::kMeshPassCount] = {
    {0, &ToonCallback, 0, PassBlend::Normal, true},
    {1, &ToonCallback, 0, PassBlend::Normal, true},
    {2, &DepthCallback, 2, PassBlend::Off, true},
    {3, &TwoTextureCallback, 1, PassBlend::Off, true},
    {4, &TwoTextureCallback, 0, PassBlend::Normal, true},
    {5, &TwoTextureCallback, 0, PassBlend::Normal, false},
    {6, &TwoTextureCallback, 0, PassBlend::Additive, false},
    {7, &ToonCallback, 0, PassBlend::Normal, true},
};

}  // namespace

CDXDraw::CDXDraw() {
  camera_.Init();
  // The matrices stay identity until UpdateMeshMatrices runs, which Init calls.
  for (Matrix& m : matrices_) m = Matrix::Identity();
}

bool CDXDraw::Init() {
  // Clearing the caches makes the first selection after Init reach the device even when the values
  // match the ones from an earlier run.
  g_blendMode = -1;
  g_meshPass = -1;
  g_filterMode = -1;
  if (!LoadEffects()) {
    CGraphicsDevice::ShowError("CDXDraw初期化失敗");
    return false;
  }
  CreateResources();
  camera_.Init();
  UpdateMeshMatrices();
  return true;
}

void CDXDraw::Release() {
  for (auto& effect : effects_) effect.reset();
  for (auto& surface : targetSurfaces_) surface.reset();
  savedBackBuffer_.reset();
  savedDepthStencil_.reset();
  for (auto& texture : textures_) texture.reset();
  meshCallback_ = nullptr;
  g_meshPass = -1;
  g_filterMode = -1;
}

// A true result leaves the device lock held until EndScene, so each successful BeginScene needs
// exactly one EndScene.
bool CDXDraw::BeginScene() {
  g_GraphicsDevice.Lock();
  plat::render::Device* device = Dev();
  if (!device || device->BeginScene() != plat::render::Result::Ok) {
    g_GraphicsDevice.Unlock();
    return false;
  }
  return true;
}

void CDXDraw::EndScene() {
  plat::render::Device* device = Dev();
  if (device) {
    // An overlay colour of exactly 0 means no overlay; any other value is blended over the whole
    // screen.
    if (overlayColor_ != 0) {
      const PixelRect whole{0, 0, g_GraphicsDevice.Width(), g_GraphicsDevice.Height()};
      SetViewport(&whole);
      // Depth writes are turned off so that the overlay quad does not change the depth buffer.
      device->SetRenderState(RenderState::ZWriteEnable, 0u);
      device->SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
      device->SetRenderState(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
      // The device now blends normally; say so, or a later SetBlendMode(1)
      // after a drawer that left 1 would be skipped and draw normally.
      if (g_blendMode == 1) g_blendMode = 0;
      FillRect(0.0f, 0.0f, static_cast<float>(whole.right), static_cast<float>(whole.bottom), overlayColor_);
    }
    device->EndScene();
    // A lost device is reset right away, still under the lock.
    if (device->Present() == plat::render::Result::DeviceLost) ResetDevice();
  }
  g_GraphicsDevice.Unlock();
}

void CDXDraw::Clear() {
  if (plat::render::Device* device = Dev()) {
    device->Clear(plat::render::kClearTarget | plat::render::kClearZBuffer, 0u, 1.0f, 0u);
  }
}

void CDXDraw::FillRect(float x0, float y0, float x1, float y1, std::uint32_t argb) {
  ScreenVertex quad[4];
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  // The vertices are in triangle-strip order: top-left, top-right, bottom-left, bottom-right. Each
  // is shifted half a pixel up and left so that the quad's edges fall on pixel boundaries.
  for (int i = 0; i < 4; ++i) quad[i] = ScreenVertex{xs[i] - 0.5f, ys[i] - 0.5f, 0.5f, 1.0f, argb, 0.0f, 0.0f};
  // Clears the texture manager's binding before the fill is drawn.
  g_TextureManager.Bind(Handle());
  plat::render::Device* device = Dev();
  if (!device) return;
  device->SetVertexFormat(kScreenVertexFormat);
  DrawPrimitiveUP(plat::render::Primitive::TriangleStrip, 2, quad, kScreenVertexStride);
}

void CDXDraw::FillRect(const PixelRect& rect, std::uint32_t argb) {
  FillRect(static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
           static_cast<float>(rect.bottom), argb);
}

// Only SrcBlend and DestBlend change, and AlphaBlendEnable is left as it is. Mode 1 adds source
// times its alpha onto the destination. A mode is recorded even when there is no device, so the
// call is then skipped until the mode changes.
void CDXDraw::SetBlendMode(int mode) {
  if (mode == g_blendMode) return;
  plat::render::Device* device = Dev();
  if (device && mode == 0) {
    device->SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
  } else if (device && mode == 1) {
    device->SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendFactor::One);
  }
  g_blendMode = mode;
}

int CDXDraw::CurrentBlendMode() { return g_blendMode; }

void CDXDraw::DrawPrimitiveUP(plat::render::Primitive type, std::uint32_t primitiveCount, const void* vertices,
                              std::uint32_t stride) {
  if (plat::render::Device* device = Dev()) device->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}

void CDXDraw::SetViewport(const PixelRect* rect) {
  if (!rect) return;
  // The rectangle's edges become origin and size: {10, 20, 110, 70} gives a 100 × 50 viewport at
  // (10, 20), with depth 0 to 1. The value is stored even without a device.
  viewport_ =
      plat::render::Viewport{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, 0.0f, 1.0f};
  if (plat::render::Device* device = Dev()) device->SetViewport(viewport_);
}

void CDXDraw::ToggleFullscreen() {
  plat::render::PresentParams& params = g_GraphicsDevice.PresentParams();
  params.windowed = !params.windowed;
  // When the reset fails, only the windowed flag is flipped back; no second reset is tried.
  if (!ResetDevice()) params.windowed = !params.windowed;
}

bool CDXDraw::ResetDevice() {
  // The effects are told about the loss first, and the render targets and saved surfaces are
  // dropped before the device reset, then rebuilt after it.
  for (auto& effect : effects_)
    if (effect) effect->OnLostDevice();
  ReleaseResources();
  const bool ok = g_GraphicsDevice.Reset();
  for (auto& effect : effects_)
    if (effect) effect->OnResetDevice();
  CreateResources();
  // A reset leaves the device's own defaults: put back what every drawer
  // expects (the device defaults, then the world's 2D states), and forget
  // the blend mode and bound texture the device no longer has.
  g_GraphicsDevice.SetDefaultStates();
  if (stateRestorer_) stateRestorer_();
  g_blendMode = -1;
  g_meshPass = -1;
  g_filterMode = -1;
  g_TextureManager.Bind(Handle());
  // This is the device reset's result, even when re-creating resources failed.
  return ok;
}

// --- Mesh path ---

bool CDXDraw::LoadEffects() {
  // Stops at the first effect that cannot be created, keeping the ones already loaded. A missing
  // device also counts as a failure.
  plat::render::Device* device = Dev();
  for (int i = 0; i < kEffectCount; ++i) {
    std::string error;
    if (device) effects_[i] = plat::render::Effect::Create(*device, BuiltinEffect(i), &error);
    if (!device || !effects_[i]) {
      CGraphicsDevice::ShowError("エフェクトのロードに失敗");
      return false;
    }
  }
  return true;
}

bool CDXDraw::ReloadEffects() {
  // Drops every effect before loading, so a failed reload leaves only the effects loaded before
  // the failure.
  for (auto& effect : effects_) effect.reset();
  return LoadEffects();
}

bool CDXDraw::CreateResources() {
  using plat::render::Format;
  using plat::render::Texture;
  using plat::render::Usage;
  // The toon texture is loaded only once; ReleaseResources keeps slot 0, so resets reuse it.
  if (!textures_[0]) {
    std::shared_ptr<Texture> toon;
    if (g_TextureLoader.LoadBmpTexture("data/directx/toon.bmp", &toon) == plat::render::Result::Ok) {
      textures_[0] = std::move(toon);
    }
  }
  textures_[1] = Texture::Create(1024, 1024, 1, Usage::RenderTarget, Format::A8R8G8B8);
  // Render target B takes the first of these formats the texture can be created with, and it stays
  // null when none works.
  for (Format format : {Format::D16, Format::L16, Format::A8R8G8B8}) {
    textures_[2] = Texture::Create(1024, 1024, 1, Usage::RenderTarget, format);
    if (textures_[2]) break;
  }
  plat::render::Device* device = Dev();
  if (device) {
    // Saves the back buffer and depth surface current at this moment, which the passes and
    // ReleaseResources switch back to.
    savedBackBuffer_ = device->GetRenderTarget();
    savedDepthStencil_ = device->GetDepthStencilSurface();
  }
  // Level 0 of each render-target texture; null when its texture was not created.
  for (int i = 0; i < 2; ++i) targetSurfaces_[i] = textures_[1 + i] ? textures_[1 + i]->GetSurfaceLevel(0) : nullptr;
  const PixelRect whole{0, 0, g_GraphicsDevice.Width(), g_GraphicsDevice.Height()};
  SetViewport(&whole);
  if (device && savedBackBuffer_) {
    device->SetRenderTarget(savedBackBuffer_);
    device->SetDepthStencilSurface(savedDepthStencil_);
  }
  return true;
}

void CDXDraw::ReleaseResources() {
  plat::render::Device* device = Dev();
  // The device is pointed back at the back buffer before the target surfaces are released.
  if (device && savedBackBuffer_) {
    device->SetRenderTarget(savedBackBuffer_);
    device->SetDepthStencilSurface(savedDepthStencil_);
  }
  savedBackBuffer_.reset();
  savedDepthStencil_.reset();
  for (auto& surface : targetSurfaces_) surface.reset();
  for (int i = 1; i < kTextureSlots; ++i) textures_[i].reset();
}

void CDXDraw::SelectMeshPass(int pass) {
  // Unchanged or out-of-range passes are ignored. The pass, effect and callback are recorded
  // before the device check, so DrawMesh uses them even without a device.
  if (pass == g_meshPass || pass < 0 || pass >= kMeshPassCount) return;
  const MeshPassDesc& desc = kMeshPasses[pass];
  g_meshPass = pass;
  meshEffect_ = desc.effect;
  meshCallback_ = desc.callback;
  plat::render::Device* device = Dev();
  if (!device) return;
  // Target 0, or a render target whose surface was not created, draws to the saved back buffer.
  const auto& target = desc.target == 0 ? nullptr : targetSurfaces_[desc.target - 1];
  if (target) {
    device->SetRenderTarget(target);
  } else if (savedBackBuffer_) {
    device->SetRenderTarget(savedBackBuffer_);
  }
  if (savedDepthStencil_) device->SetDepthStencilSurface(savedDepthStencil_);
  device->SetRenderState(RenderState::AlphaBlendEnable, desc.blend == PassBlend::Off ? 0u : 1u);
  device->SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
  device->SetRenderState(RenderState::DestBlend,
                         desc.blend == PassBlend::Additive ? BlendFactor::One : BlendFactor::InvSrcAlpha);
  device->SetRenderState(RenderState::ZWriteEnable, desc.depthWrite ? 1u : 0u);
  device->SetSamplerState(0, plat::render::SamplerState::MinFilter, plat::render::Filter::Linear);
  device->SetSamplerState(0, plat::render::SamplerState::MagFilter, plat::render::Filter::Linear);
}

int CDXDraw::SelectedMeshPass() { return g_meshPass; }

void CDXDraw::DrawMesh(const MeshContainerEx& mesh, const Matrix& world) {
  // Does nothing until a pass has been selected, and again after Release.
  if (meshCallback_) meshCallback_(*this, mesh, world);
}

void CDXDraw::UpdateMeshMatrices() {
  // Matrix 0 is the camera's view times its projection.
  matrices_[0] = Multiply(camera_.view, camera_.projection);
  // The light looks straight down from 500 units above the origin, with +z as up, and reuses the
  // camera's projection for matrix 1.
  const Matrix lightView =
      LookAtLH(plat::render::Vec3{0.0f, 500.0f, 0.0f}, plat::render::Vec3{}, plat::render::Vec3{0.0f, 0.0f, 1.0f});
  matrices_[1] = Multiply(lightView, camera_.projection);
  // From clip space to texture space of a render target: x and y halved and
  // moved to 0..1, y flipped.
  Matrix bias = Matrix::Identity();
  // For w = 1, x maps to 0.5x + 0.5 and y to −0.5y + 0.5, so clip (−1, 1) becomes texture (0, 0)
  // and clip (1, −1) becomes (1, 1).
  bias.m[0][0] = 0.5f;
  bias.m[1][1] = -0.5f;
  bias.m[3][0] = 0.5f;
  bias.m[3][1] = 0.5f;
  matrices_[2] = bias;
  matrices_[3] = Multiply(matrices_[1], bias);
}

void CDXDraw::SetFog(std::uint32_t color, float start, float end) {
  plat::render::Device* device = Dev();
  if (!device) return;
  device->SetRenderState(RenderState::FogColor, color);
  device->SetRenderState(RenderState::FogTableMode, plat::render::FogMode::Linear);
  // Render states take 32-bit integers, so the float distances are passed as their bit patterns.
  // Fog itself is not enabled here.
  device->SetRenderState(RenderState::FogStart, std::bit_cast<std::uint32_t>(start));
  device->SetRenderState(RenderState::FogEnd, std::bit_cast<std::uint32_t>(end));
}

void CDXDraw::SetFilterMode(int mode) {
  if (mode == g_filterMode) return;
  plat::render::Device* device = Dev();
  // A missing device or a mode other than 0 and 1 leaves the cache unchanged, so a later call
  // tries again.
  if (!device || (mode != 0 && mode != 1)) return;
  const plat::render::Filter filter = mode == 0 ? plat::render::Filter::Point : plat::render::Filter::Linear;
  device->SetSamplerState(0, plat::render::SamplerState::MagFilter, filter);
  device->SetSamplerState(0, plat::render::SamplerState::MinFilter, filter);
  g_filterMode = mode;
}

void CDXDraw::DrawTargetTexture(int slot) {
  const auto texture = TextureSlot(slot);
  plat::render::Device* device = Dev();
  if (!texture || !device) return;
  const float w = static_cast<float>(g_GraphicsDevice.Width()), h = static_cast<float>(g_GraphicsDevice.Height());
  // The quad covers the whole back buffer, with texture coordinates 0 to 1 and white vertex
  // colour.
  ScreenVertex quad[4] = {{-0.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
                          {w - 0.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f},
                          {-0.5f, h - 0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f},
                          {w - 0.5f, h - 0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f}};
  // The manager forgets its bound handle, so the next sprite binds again.
  g_TextureManager.Bind(Handle());
  device->SetTexture(0, texture);
  device->SetVertexFormat(kScreenVertexFormat);
  DrawPrimitiveUP(plat::render::Primitive::TriangleStrip, 2, quad, kScreenVertexStride);
  // The binding is cleared again after the draw, because stage 0 now holds the target texture
  // rather than anything the manager bound.
  g_TextureManager.Bind(Handle());
}

plat::render::Effect* CDXDraw::GetEffect(int index) const {
  // Out-of-range indices give null here and in the two accessors below.
  return index >= 0 && index < kEffectCount ? effects_[index].get() : nullptr;
}

std::shared_ptr<plat::render::Texture> CDXDraw::TextureSlot(int index) const {
  return index >= 0 && index < kTextureSlots ? textures_[index] : nullptr;
}

std::shared_ptr<plat::render::Surface> CDXDraw::TargetSurface(int index) const {
  return index >= 0 && index < 2 ? targetSurfaces_[index] : nullptr;
}
