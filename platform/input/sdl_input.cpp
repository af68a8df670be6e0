// The sdl back end of the input layer: SDL's keyboard state and its raw
// joystick interface (not the game-controller one), so controller numbers
// follow the system's device order and buttons keep the device's numbering.
#include <SDL.h>

#include <algorithm>

#include "platform/input/input_backend.h"
#include "platform/input/key_codes.h"

namespace plat::sdl_input {
namespace {
// Set only by a successful Open, so Close quits the joystick subsystem only after an Open that
// started it.
bool g_subsystemStarted = false;
}

bool Open() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
  g_subsystemStarted = true;
  return true;
}

// A Close with no successful Open before it, or a second Close, returns at once.
void Close() {
  if (!g_subsystemStarted) return;
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  g_subsystemStarted = false;
}

// Zeroes every entry first, then marks each pressed scancode that has a key code. Pressed keys
// without a code are dropped, and two scancodes sharing a code both set the same entry.
void ReadKeys(std::span<std::uint8_t, kKeyStateSize> keys) {
  std::fill(keys.begin(), keys.end(), std::uint8_t{0});
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (!state) return;
  for (int scancode = 0; scancode < count; ++scancode) {
    if (!state[scancode]) continue;
    const std::uint8_t code = dik::FromSdlScancode(scancode);
    if (code != 0) keys[code] = kKeyDownBit;
  }
}

// SDL reports failure as a negative count; callers see 0 joysticks instead.
int Count() {
  const int count = SDL_NumJoysticks();
  return count < 0 ? 0 : count;
}

SDL_Joystick* OpenDevice(int index) { return SDL_JoystickOpen(index); }

void CloseDevice(SDL_Joystick* device) {
  // Once SDL has shut down it has closed every joystick itself.
  if (device && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(device);
}

JoystickCaps Caps(SDL_Joystick* device) {
  JoystickCaps caps;
  caps.axes = static_cast<std::uint32_t>(std::max(0, SDL_JoystickNumAxes(device)));
  caps.buttons = static_cast<std::uint32_t>(std::max(0, SDL_JoystickNumButtons(device)));
  caps.povs = static_cast<std::uint32_t>(std::max(0, SDL_JoystickNumHats(device)));
  return caps;
}

// Returns false once the subsystem is shut down, without asking SDL about the device.
bool Attached(SDL_Joystick* device) {
  return SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_JoystickGetAttached(device) == SDL_TRUE;
}

void Refresh() { SDL_JoystickUpdate(); }

// Builds a fresh state and assigns it whole. Axes and buttons the device lacks keep
// JoystickState's defaults, and hats it lacks are set to centred. A negative count from SDL makes
// its loop run zero times. Axes fill x, y, z, rx, ry and rz in SDL's axis order.
void ReadState(SDL_Joystick* device, JoystickState& state) {
  JoystickState fresh;
  std::int32_t* axes[kJoystickAxes] = {&fresh.x, &fresh.y, &fresh.z, &fresh.rx, &fresh.ry, &fresh.rz};
  const int axisCount = std::min(SDL_JoystickNumAxes(device), kJoystickAxes);
  for (int i = 0; i < axisCount; ++i) *axes[i] = ScaleAxis(SDL_JoystickGetAxis(device, i));
  for (int i = 0; i < kJoystickPovs; ++i) fresh.pov[i] = kPovCentred;
  const int hatCount = std::min(SDL_JoystickNumHats(device), kJoystickPovs);
  for (int i = 0; i < hatCount; ++i) fresh.pov[i] = HatBitsToPov(SDL_JoystickGetHat(device, i));
  const int buttonCount = std::min(SDL_JoystickNumButtons(device), kJoystickButtons);
  for (int i = 0; i < buttonCount; ++i) {
    fresh.buttons[i] = SDL_JoystickGetButton(device, i) ? kKeyDownBit : 0;
  }
  state = fresh;
}

}  // namespace plat::sdl_input
