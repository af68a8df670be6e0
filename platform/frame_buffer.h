#pragma once
// The picture the game draws into: 640 x 480 ARGB pixels, top row first.
// It is the back buffer of the drawing device; the sdl back end shows it in
// the window, the headless one keeps it for tests and frame dumps.
#include <cstdint>
#include <memory>
#include <span>

namespace plat {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

std::span<std::uint32_t> FramePixels();

namespace render {
class Surface;
// The frame as a surface the device draws into (always the same one).
std::shared_ptr<Surface> FrameSurface();
}  // namespace render

}  // namespace plat
