#pragma once
// The input the play code sees: both bindings merged into signed hold counters
// for the two directions and hold counters for the buttons (1 = pressed in
// this frame; -1 for up or left).
#include <cstdint>

// The buttons by what they do in play, and the same buttons by what they do
// on the screens and in the pause menu (where the menu button confirms too).
inline constexpr int kButtonJump = 0;
inline constexpr int kButtonFire = 1;
inline constexpr int kButtonMenu = 2;
inline constexpr int kButtonConfirm = kButtonJump;
inline constexpr int kButtonCancel = kButtonFire;
// Only these are merged from the two bindings; the other counters stay 0.
inline constexpr int kMergedButtons = 3;

struct MergedInput {
  std::int32_t horizontal = 0;
  std::int32_t vertical = 0;
  std::uint32_t buttons[7] = {};
};
