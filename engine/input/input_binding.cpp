#include "engine/input/input_binding.h"

#include <climits>
#include <cstring>

#include "engine/input/input_devices.h"

namespace {

constexpr std::int32_t kDeadZone = 500;

// -1: left or up held, +1: right or down held, 0: neither. A reversal
// restarts at -1 or +1, so a counter never skips over 0.
void StepAxis(std::int32_t& counter, int step) {
  if (step < 0) {
    if (counter > 0) counter = 0;
    if (counter > INT_MIN) --counter;
  } else if (step > 0) {
    if (counter < 0) counter = 0;
    if (counter < INT_MAX) ++counter;
  } else {
    counter = 0;
  }
}

void StepButton(std::uint32_t& counter, bool down) { counter = down ? counter + 1 : 0; }

// Codes past the 256-byte key state (only a hand-edited "config.dat" has
// them) count as unassigned, like negative ones.
bool KeyAssigned(std::int32_t code) { return code >= 0 && code < plat::kKeyStateSize; }
bool ButtonAssigned(std::int32_t number) { return number >= 0 && number < plat::kJoystickButtons; }

bool KeyDown(std::int32_t code) { return g_InputDevices.IsKeyDown(static_cast<std::uint8_t>(code)); }

int AxisStep(std::int32_t value) {
  if (value < -kDeadZone) return -1;
  if (value > kDeadZone) return 1;
  return 0;
}

}  // namespace

void CInputBinding::SetConfig(const InputConfig& config) {
  std::memcpy(&config_, &config, sizeof config_);
  if (config_.device >= 0 && config_.device >= g_InputDevices.JoystickCount()) {
    config_ = InputConfig{};
    config_.device = kInputDeviceNone;
  }
  ResetCounters();
}

void CInputBinding::Update() {
  if (config_.device == kInputDeviceKeyboard) {
    UpdateKeyboard();
  } else if (config_.device >= 0) {
    UpdateJoystick();
  } else {
    ResetCounters();
  }
}

void CInputBinding::UpdateKeyboard() {
  if (KeyAssigned(config_.left) && KeyAssigned(config_.right)) {
    StepAxis(horizontal_, KeyDown(config_.left) ? -1 : KeyDown(config_.right) ? 1 : 0);
  }
  if (KeyAssigned(config_.up) && KeyAssigned(config_.down)) {
    StepAxis(vertical_, KeyDown(config_.up) ? -1 : KeyDown(config_.down) ? 1 : 0);
  }
  for (int i = 0; i < kInputButtons; ++i) {
    if (KeyAssigned(config_.button[i])) StepButton(buttons_[i], KeyDown(config_.button[i]));
  }
}

void CInputBinding::UpdateJoystick() {
  // Only after a release can the number name a controller whose state is gone;
  // it then reads as centred with nothing pressed.
  static const plat::JoystickState kIdle{};
  const plat::JoystickState* state = g_InputDevices.JoystickState(config_.device);
  if (!state) state = &kIdle;
  StepAxis(horizontal_, AxisStep(state->x));
  StepAxis(vertical_, AxisStep(state->y));
  for (int i = 0; i < kInputButtons; ++i) {
    if (ButtonAssigned(config_.button[i])) StepButton(buttons_[i], state->buttons[config_.button[i]] != 0);
  }
}

bool CInputBinding::IsKeyDown(std::int32_t code) const { return KeyAssigned(code) && KeyDown(code); }

void CInputBinding::ResetCounters() {
  horizontal_ = 0;
  vertical_ = 0;
  for (std::uint32_t& counter : buttons_) counter = 0;
}

std::uint32_t CInputBinding::Button(int index) const {
  if (index < 0 || index >= kInputButtons) return 0;
  return buttons_[index];
}
