#pragma once
// The fade to black that the dying sequence and the title's opening share.
#include <cstdint>

// One frame of the fade: 15 more each frame up to 240, which is held for one
// frame before the overlay turns fully opaque (..., 225, 240, 255).
constexpr std::uint8_t FadeTowardBlack(std::uint8_t alpha) {
  return alpha >= 240 ? std::uint8_t{255} : static_cast<std::uint8_t>(alpha + 15);
}
