#pragma once
// The drawing layer over the graphics device: frames every picture, draws the
// framework's fade overlay and fills rectangles.
#include <cstdint>

class CDXDraw {
 public:
  CDXDraw() = default;
  ~CDXDraw() { Release(); }

  bool Init();
  void Release();

  void SetOverlayColor(std::uint32_t argb) { overlayColor_ = argb; }
  std::uint32_t OverlayColor() const { return overlayColor_; }

  // True with the device lock held; false (lock not held) when no frame can begin.
  bool BeginScene();
  // Draws the overlay, presents and releases the device lock.
  void EndScene();
  void Clear(std::uint32_t argb);
  void FillRect(float x0, float y0, float x1, float y1, std::uint32_t argb);

 private:
  std::uint32_t overlayColor_ = 0;
};

extern CDXDraw g_DXDraw;
