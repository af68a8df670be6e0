#pragma once
// The keyboard and the game controllers attached at start-up, polled once per
// frame. After a poll the key state and the controller states are read
// directly: by the key bindings, by the key-configuration screen and, through
// IsKeyDown, by every screen that looks at Esc, Enter or Alt.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/input/input.h"
#include "platform/window_token.h"

class CInputDevices {
 public:
  CInputDevices() = default;
  ~CInputDevices() { Release(); }
  CInputDevices(const CInputDevices&) = delete;
  CInputDevices& operator=(const CInputDevices&) = delete;

  // Each shows its own message and returns false when its device refuses.
  bool Init(plat::WindowToken window, plat::InstanceToken instance);
  bool InitKeyboard();
  // Takes the controllers attached now; later ones are never seen.
  bool EnumJoysticks();

  // A failed keyboard read counts as every key released for this frame; a
  // controller that cannot be read keeps its last state. Both are acquired
  // again, so input resumes once the window has the focus back.
  void PollKeyboard();
  void PollJoysticks();

  bool IsKeyDown(std::uint8_t code) const { return (keyState_[code] & plat::kKeyDownBit) != 0; }
  std::span<const std::uint8_t, plat::kKeyStateSize> KeyState() const { return keyState_; }

  std::uint8_t JoystickCount() const { return joystickCount_; }
  // The state of controller `number` at the last poll; null past the states kept.
  const plat::JoystickState* JoystickState(int number) const;
  // Null past the controllers kept.
  const plat::JoystickCaps* GetJoystickCaps(int number) const;

  void Release();

  static void ShowError(const char* text);

 private:
  plat::WindowToken window_{};
  plat::InstanceToken instance_{};
  bool inputOpen_ = false;
  bool keyboardOpen_ = false;
  std::vector<plat::Joystick*> joysticks_;  // index = controller number
  std::array<std::uint8_t, plat::kKeyStateSize> keyState_{};
  std::uint8_t joystickCount_ = 0;
  std::vector<plat::JoystickState> joystickStates_;
  std::vector<plat::JoystickCaps> joystickCaps_;
};

extern CInputDevices g_InputDevices;
