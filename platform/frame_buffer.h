#pragma once
// The picture the game draws into: 640 x 480 ARGB pixels, top row first.
// Every back end draws here; the sdl back end then shows it in the window.
#include <cstdint>
#include <span>

namespace plat {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

std::span<std::uint32_t> FramePixels();

}  // namespace plat
