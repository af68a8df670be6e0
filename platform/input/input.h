#pragma once
// Keyboard and game controllers.
//
// The keyboard is read as a state of 256 bytes indexed by DirectInput key
// codes (platform/input/key_codes.h), 0x80 for a key that is down. Game
// controllers are the joysticks attached when the list is taken; each is read
// as a JoystickState with its axes scaled to -1000 ... 1000.
//
// Devices must be acquired before they can be read, and they belong to the
// main window: while it lacks the input focus every read fails and the device
// loses its acquisition, so the caller treats the keyboard as all keys up and
// keeps a joystick's last state; acquiring again succeeds once the window
// has the focus back.
//
// The sdl back end reads SDL's keyboard state and SDL joysticks; the headless
// back end reads a state that tests and input scripts set
// (platform/input/headless_input.h).
#include <cstdint>
#include <span>

namespace plat {

constexpr int kKeyStateSize = 256;
constexpr std::uint8_t kKeyDownBit = 0x80;
constexpr int kJoystickAxes = 6;
constexpr int kJoystickSliders = 2;
constexpr int kJoystickPovs = 4;
constexpr int kJoystickButtons = 32;
constexpr std::int32_t kAxisMin = -1000;
constexpr std::int32_t kAxisMax = 1000;
// A hat at rest; otherwise a hat reads hundredths of a degree clockwise from up.
constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;

// One controller's state, 80 bytes in this order.
struct JoystickState {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  std::int32_t rx = 0;
  std::int32_t ry = 0;
  std::int32_t rz = 0;
  std::int32_t slider[kJoystickSliders] = {};
  std::uint32_t pov[kJoystickPovs] = {};
  std::uint8_t buttons[kJoystickButtons] = {};  // 0x80 pressed, 0 released
};
static_assert(sizeof(JoystickState) == 80);

struct JoystickCaps {
  std::uint32_t axes = 0;
  std::uint32_t buttons = 0;
  std::uint32_t povs = 0;
};

// An opened controller; owned by the input layer until CloseJoystick.
struct Joystick;

// Starts the input service of the current back end (the sdl back end brings up
// SDL's joystick support). False when it cannot start.
bool OpenInput();
// Before OpenInput: the devices read the headless state, which an input
// script sets, whatever the back end; the window's focus no longer matters,
// so a script watched in a real window plays the same as headless.
void SetScriptedInput(bool on);
void CloseInput();
bool InputOpen();

// The system keyboard as a device of the main window.
bool OpenKeyboard();
void CloseKeyboard();
bool AcquireKeyboard();
void UnacquireKeyboard();
// Fills all 256 bytes; false (and `keys` untouched) when the keyboard is not
// acquired or the window lacks the focus.
bool ReadKeyboard(std::span<std::uint8_t, kKeyStateSize> keys);

// Counts the controllers attached now; false when the list cannot be taken.
bool CountJoysticks(int& count);
// Opens the controller at `index` of that list; null when it cannot be opened.
Joystick* OpenJoystick(int index);
void CloseJoystick(Joystick* joystick);
JoystickCaps GetJoystickCaps(const Joystick* joystick);
// Fetches fresh data; false when the controller is not acquired, has been
// detached or the window lacks the focus.
bool PollJoystick(Joystick* joystick);
bool AcquireJoystick(Joystick* joystick);
void UnacquireJoystick(Joystick* joystick);
// Fills `state`; false (and `state` untouched) on the same conditions as a poll.
bool ReadJoystick(Joystick* joystick, JoystickState& state);

// SDL's raw axis value (-32768 ... 32767) in the device range: 0 stays 0 and
// the extremes become -1000 and 1000.
std::int32_t ScaleAxis(std::int32_t raw);
// A hat given as up/right/down/left bits (1, 2, 4, 8) as a hat angle in
// hundredths of a degree, or kPovCentred.
std::uint32_t HatBitsToPov(std::uint8_t bits);

}  // namespace plat
