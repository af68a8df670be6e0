#pragma once
// The input the play code sees: both bindings merged into signed hold counters
// for the two directions and hold counters for the buttons (1 = pressed in
// this frame; -1 for up or left).
#include <cstdint>

struct MergedInput {
  std::int32_t horizontal = 0;
  std::int32_t vertical = 0;
  std::uint32_t buttons[7] = {};
};
