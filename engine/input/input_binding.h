#pragma once
// Applies one key map to the polled devices once per frame and turns it into
// hold counters: how many frames each direction and button has been held.
#include <cstdint>

#include "engine/input/input_config.h"

class CInputBinding {
 public:
  CInputBinding() = default;
  ~CInputBinding() = default;

  // Copies the map. A controller number that names no attached controller
  // makes the binding read nothing (device none); the caller's record keeps
  // it. Every counter restarts at 0.
  void SetConfig(const InputConfig& config);
  // Advances the counters from the state of the last poll.
  void Update();
  bool IsKeyDown(std::int32_t code) const;
  void ResetCounters();

  const InputConfig& Config() const { return config_; }
  // Negative: left (up) held for that many frames; positive: right (down).
  std::int32_t Horizontal() const { return horizontal_; }
  std::int32_t Vertical() const { return vertical_; }
  // Frames the button has been held; 1 = pressed in this frame. 0 outside 0 ... 6.
  std::uint32_t Button(int index) const;

 private:
  void UpdateKeyboard();
  void UpdateJoystick();

  InputConfig config_{};
  std::int32_t horizontal_ = 0;
  std::int32_t vertical_ = 0;
  std::uint32_t buttons_[kInputButtons] = {};
};
