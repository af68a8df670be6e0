#include "engine/graphics/dx_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/graphics_device.h"
#include "platform/frame_buffer.h"

namespace {

std::uint32_t BlendOver(std::uint32_t dst, std::uint32_t src) {
  const std::uint32_t a = src >> 24;
  auto channel = [&](int shift) {
    const std::uint32_t s = (src >> shift) & 0xFFu;
    const std::uint32_t d = (dst >> shift) & 0xFFu;
    return ((s * a + d * (255u - a) + 127u) / 255u) << shift;
  };
  return (dst & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

}  // namespace

bool CDXDraw::Init() { return true; }

void CDXDraw::Release() {}

bool CDXDraw::BeginScene() {
  if (!g_GraphicsDevice.IsCreated()) return false;
  g_GraphicsDevice.Lock();
  return true;
}

void CDXDraw::EndScene() {
  if (overlayColor_ != 0) {
    FillRect(0.0f, 0.0f, static_cast<float>(g_GraphicsDevice.Width()), static_cast<float>(g_GraphicsDevice.Height()),
             overlayColor_);
  }
  g_GraphicsDevice.Unlock();
}

void CDXDraw::Clear(std::uint32_t argb) {
  auto pixels = plat::FramePixels();
  std::fill(pixels.begin(), pixels.end(), argb);
}

void CDXDraw::FillRect(float x0, float y0, float x1, float y1, std::uint32_t argb) {
  auto clampTo = [](float v, int limit) {
    if (!(v > 0.0f)) return 0;
    return v >= static_cast<float>(limit) ? limit : static_cast<int>(std::ceil(v - 0.5f));
  };
  const int left = clampTo(x0, plat::kFrameWidth), right = clampTo(x1, plat::kFrameWidth);
  const int top = clampTo(y0, plat::kFrameHeight), bottom = clampTo(y1, plat::kFrameHeight);
  auto pixels = plat::FramePixels();
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      auto& p = pixels[static_cast<std::size_t>(y) * plat::kFrameWidth + static_cast<std::size_t>(x)];
      p = BlendOver(p, argb);
    }
  }
}
