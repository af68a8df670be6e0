#pragma once
// The drawing layer over the graphics device: frames every picture, draws the
// framework's fade overlay, fills rectangles, switches between normal and
// additive blending, passes vertex arrays to the device for the sprites,
// toggles full screen and recovers a lost device. It also holds the effects,
// render targets and camera of the 3D mesh path, which start-up creates and
// every reset re-creates although the game draws only sprites.
#include <cstdint>
#include <memory>

#include "engine/graphics/mesh_container.h"
#include "engine/graphics/view_camera.h"
#include "platform/render/effect.h"
#include "platform/render/texture.h"
#include "platform/render/types.h"

// An integer rectangle: left, top, right and bottom edges in pixels.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class CDXDraw {
 public:
  static constexpr int kEffectCount = 8;
  static constexpr int kTextureSlots = 10;  // 0 toon texture, 1 and 2 render targets
  static constexpr int kMeshPassCount = 8;

  // The world's routine that puts the device into its 2D drawing states.
  using StateRestorer = void (*)();
  // Sets a mesh pass's effect parameters for one mesh and draws its subsets.
  using MeshCallback = void (*)(CDXDraw& draw, const MeshContainerEx& mesh, const plat::render::Matrix& world);

  CDXDraw();
  ~CDXDraw() { Release(); }
  CDXDraw(const CDXDraw&) = delete;
  CDXDraw& operator=(const CDXDraw&) = delete;

  bool Init();
  void Release();

  void SetOverlayColor(std::uint32_t argb) { overlayColor_ = argb; }
  std::uint32_t OverlayColor() const { return overlayColor_; }

  // True with the device lock held; false (lock not held) when no frame can begin.
  bool BeginScene();
  // Draws the overlay, presents (resetting a lost device) and releases the lock.
  void EndScene();
  // Clears target and depth to colour 0 and depth 1.0.
  void Clear();
  void FillRect(float x0, float y0, float x1, float y1, std::uint32_t argb);
  void FillRect(const PixelRect& rect, std::uint32_t argb);
  // 0 normal alpha blending, 1 additive; other values set nothing but are kept.
  void SetBlendMode(int mode);
  static int CurrentBlendMode();
  void DrawPrimitiveUP(plat::render::Primitive type, std::uint32_t primitiveCount, const void* vertices,
                       std::uint32_t stride);
  void SetViewport(const PixelRect* rect);
  const plat::render::Viewport& GetViewport() const { return viewport_; }

  void ToggleFullscreen();
  bool ResetDevice();
  // After every reset the device's default states and then these are
  // applied again, so drawing after a reset looks as before it.
  void SetStateRestorer(StateRestorer restorer) { stateRestorer_ = restorer; }

  // --- Mesh path ---
  bool LoadEffects();
  bool ReloadEffects();
  bool CreateResources();
  void ReleaseResources();
  void SelectMeshPass(int pass);
  static int SelectedMeshPass();
  void DrawMesh(const MeshContainerEx& mesh, const plat::render::Matrix& world);
  void UpdateMeshMatrices();
  void SetFog(std::uint32_t color, float start, float end);
  // 0 point, 1 linear sampling on stage 0; unchanged modes are skipped.
  void SetFilterMode(int mode);
  // Draws a texture slot (a render target) over the whole back buffer.
  void DrawTargetTexture(int slot);

  plat::render::Effect* GetEffect(int index) const;
  std::shared_ptr<plat::render::Texture> TextureSlot(int index) const;
  std::shared_ptr<plat::render::Surface> TargetSurface(int index) const;
  CViewCamera& Camera() { return camera_; }
  const plat::render::Matrix& MeshMatrix(int index) const { return matrices_[index]; }
  int MeshEffectIndex() const { return meshEffect_; }

 private:
  std::unique_ptr<plat::render::Effect> effects_[kEffectCount];
  int meshEffect_ = 0;
  MeshCallback meshCallback_ = nullptr;
  std::shared_ptr<plat::render::Texture> textures_[kTextureSlots];
  CViewCamera camera_;
  plat::render::Matrix matrices_[4];
  plat::render::Viewport viewport_;
  std::uint32_t overlayColor_ = 0;
  std::shared_ptr<plat::render::Surface> savedBackBuffer_;
  std::shared_ptr<plat::render::Surface> savedDepthStencil_;
  std::shared_ptr<plat::render::Surface> targetSurfaces_[2];
  StateRestorer stateRestorer_ = nullptr;
};

extern CDXDraw g_DXDraw;
