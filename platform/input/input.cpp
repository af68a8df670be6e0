/*
 * Routes keyboard and controller calls to the sdl or headless input back end picked when input
 * opens. A read succeeds only while the service is open, the device is acquired and the main
 * window has the focus (or input is scripted). OpenInput fixes the back end, and the keyboard
 * needs OpenKeyboard then AcquireKeyboard before ReadKeyboard fills keys. Reads and polls drop a
 * device's acquisition when the focus goes or a controller detaches, so the caller must acquire
 * again. ScaleAxis and HatBitsToPov turn SDL's raw axis and hat values into the device ranges.
 */
#include "platform/input/input.h"

#include <cmath>

#include "platform/fault_injection.h"
#include "platform/input/input_backend.h"
#include "platform/window.h"

namespace plat {
namespace {

struct InputState {
  bool open = false;
  Backend backend = Backend::Headless;
  bool keyboardOpen = false;
  bool keyboardAcquired = false;
};

InputState g_input;
// Read at OpenInput to choose the back end, and by Focused on every call, so switching it while
// input is open changes only the focus rule.
bool g_scriptedInput = false;

bool Sdl() { return g_input.backend == Backend::Sdl; }

// The devices belong to the main window: without its focus nothing reads.
bool Focused() { return g_scriptedInput || MainWindowHasFocus(); }

bool JoystickAttached(const Joystick* joystick) {
  if (joystick->backend == Backend::Sdl) return joystick->sdl && sdl_input::Attached(joystick->sdl);
  return headless_input::Attached(joystick->index);
}

}  // namespace

bool OpenInput() {
  if (g_input.open) return true;
  if (!IsInitialised() || FaultArmed(Fault::InitInput)) return false;
  g_input.backend = g_scriptedInput ? Backend::Headless : CurrentBackend();
  if (Sdl() && !sdl_input::Open()) return false;
  g_input.open = true;
  return true;
}

void CloseInput() {
  if (!g_input.open) return;
  CloseKeyboard();
  if (Sdl()) sdl_input::Close();
  g_input.open = false;
}

bool InputOpen() { return g_input.open; }

void SetScriptedInput(bool on) { g_scriptedInput = on; }

bool OpenKeyboard() {
  if (!g_input.open || FaultArmed(Fault::InitKeyboard)) return false;
  g_input.keyboardOpen = true;
  // Opening again drops any acquisition, so AcquireKeyboard must follow before reads succeed.
  g_input.keyboardAcquired = false;
  return true;
}

void CloseKeyboard() {
  g_input.keyboardOpen = false;
  g_input.keyboardAcquired = false;
}

bool AcquireKeyboard() {
  g_input.keyboardAcquired = g_input.keyboardOpen && g_input.open && Focused();
  return g_input.keyboardAcquired;
}

void UnacquireKeyboard() { g_input.keyboardAcquired = false; }

bool ReadKeyboard(std::span<std::uint8_t, kKeyStateSize> keys) {
  // Losing the focus clears the acquisition for good: reads stay false after the focus returns
  // until AcquireKeyboard is called again.
  if (!Focused()) g_input.keyboardAcquired = false;
  if (!g_input.open || !g_input.keyboardAcquired) return false;
  if (Sdl()) {
    sdl_input::ReadKeys(keys);
  } else {
    headless_input::ReadKeys(keys);
  }
  return true;
}

bool CountJoysticks(int& count) {
  // Zeroed first so a refusal also reports no controllers.
  count = 0;
  if (!g_input.open || FaultArmed(Fault::EnumJoysticks)) return false;
  count = Sdl() ? sdl_input::Count() : headless_input::Count();
  return true;
}

Joystick* OpenJoystick(int index) {
  if (!g_input.open || index < 0) return nullptr;
  auto* joystick = new Joystick;
  // The controller remembers the back end it was opened under, so it keeps reading that back end
  // even after input is closed and reopened with another.
  joystick->backend = g_input.backend;
  joystick->index = index;
  if (Sdl()) {
    joystick->sdl = sdl_input::OpenDevice(index);
    if (!joystick->sdl) {
      delete joystick;
      return nullptr;
    }
  } else if (!headless_input::CanOpen(index)) {
    delete joystick;
    return nullptr;
  }
  return joystick;
}

void CloseJoystick(Joystick* joystick) {
  if (!joystick) return;
  if (joystick->backend == Backend::Sdl && joystick->sdl) sdl_input::CloseDevice(joystick->sdl);
  delete joystick;
}

JoystickCaps GetJoystickCaps(const Joystick* joystick) {
  if (!joystick) return {};
  if (joystick->backend == Backend::Sdl) return joystick->sdl ? sdl_input::Caps(joystick->sdl) : JoystickCaps{};
  return headless_input::Caps(joystick->index);
}

bool PollJoystick(Joystick* joystick) {
  if (!joystick) return false;
  if (!Focused() || !JoystickAttached(joystick)) joystick->acquired = false;
  if (!joystick->acquired) return false;
  if (joystick->backend == Backend::Sdl) sdl_input::Refresh();
  return true;
}

bool AcquireJoystick(Joystick* joystick) {
  if (!joystick) return false;
  joystick->acquired = g_input.open && Focused() && JoystickAttached(joystick);
  return joystick->acquired;
}

void UnacquireJoystick(Joystick* joystick) {
  if (joystick) joystick->acquired = false;
}

bool ReadJoystick(Joystick* joystick, JoystickState& state) {
  if (!joystick) return false;
  if (!Focused() || !JoystickAttached(joystick)) joystick->acquired = false;
  if (!joystick->acquired) return false;
  if (joystick->backend == Backend::Sdl) {
    sdl_input::ReadState(joystick->sdl, state);
  } else {
    headless_input::ReadState(joystick->index, state);
  }
  return true;
}

std::int32_t ScaleAxis(std::int32_t raw) {
  // Out-of-range values are pinned to the ends first. Inside the range, 16384 becomes 49152 × 2000
  // / 65535 ≈ 1500.02, which rounds to 1500 and reads as 500.
  if (raw < -32768) raw = -32768;
  if (raw > 32767) raw = 32767;
  // Linear over the whole range, then rounded; -32768 and 32767 land on the
  // ends and the resting value 0 on 0.
  const double scaled = (static_cast<double>(raw) + 32768.0) * 2000.0 / 65535.0;
  return static_cast<std::int32_t>(std::lround(scaled)) - 1000;
}

std::uint32_t HatBitsToPov(std::uint8_t bits) {
  const bool up = bits & 1, right = bits & 2, down = bits & 4, left = bits & 8;
  // Diagonals are tested before single directions, so 3 (up and right) gives 4500. Opposite bits
  // such as 5 (up and down) fall through to up, which gives 0.
  if (up && right) return 4500;
  if (right && down) return 13500;
  if (down && left) return 22500;
  if (left && up) return 31500;
  if (up) return 0;
  if (right) return 9000;
  if (down) return 18000;
  if (left) return 27000;
  return kPovCentred;
}

}  // namespace plat
