#include "platform/frame_buffer.h"

#include "platform/render/device.h"
#include "platform/render/texture.h"

namespace plat {

namespace render {
std::shared_ptr<Surface> FrameSurface() {
  static const std::shared_ptr<Surface> surface = Surface::Create(kFrameWidth, kFrameHeight, Format::X8R8G8B8);
  return surface;
}
}  // namespace render

std::span<std::uint32_t> FramePixels() {
  // Draws still kept for the band workers land before anyone looks.
  render::FlushPendingDraws();
  auto surface = render::FrameSurface();
  return {surface->Pixels(), static_cast<std::size_t>(kFrameWidth) * kFrameHeight};
}

}  // namespace plat
