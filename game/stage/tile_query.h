#pragma once
// What a tile of the collision layer (layer 1) is to a moving object.
#include <cstdint>

namespace TileCollision {
enum : std::int8_t {
  Passable = 0,
  Outside = 1,  // beyond the grid or the area's row: walls stop there, floors do not hold
  Solid = 2,
};
}  // namespace TileCollision

// Tile number of a pixel coordinate: truncated toward zero, as every
// conversion of play is.
inline std::int32_t PixelToTile(float pixel) { return static_cast<std::int32_t>(pixel / 32.0f); }
