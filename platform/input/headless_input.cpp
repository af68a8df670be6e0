// The headless back end of the input layer: a state in memory that tests and
// input scripts set through platform/input/headless_input.h.
#include "platform/input/headless_input.h"

#include <algorithm>
#include <array>

#include "platform/input/input_backend.h"

namespace plat {
namespace {

// Slot for one simulated controller. When `opens` is false, CanOpen refuses it. When `attached` is
// false, Attached reports it gone, so the input layer drops its acquisition.
struct HeadlessJoystick {
  JoystickState state;
  bool opens = true;
  bool attached = true;
};

struct HeadlessInput {
  std::array<std::uint8_t, kKeyStateSize> keys{};
  int joystickCount = 0;
  std::array<HeadlessJoystick, kMaxHeadlessJoysticks> joysticks{};
};

// Process-wide and untouched by starting or stopping the back end. joystickCount starts at 0, so
// no slot is reachable until SetHeadlessJoystickCount refills the slots centred.
HeadlessInput g_headless;

// A default JoystickState has every hat at 0, which reads as pointing up. This puts each hat at
// kPovCentred and leaves axes and buttons at 0.
HeadlessJoystick Centred() {
  HeadlessJoystick joystick;
  for (std::uint32_t& pov : joystick.state.pov) pov = kPovCentred;
  return joystick;
}

// Bounds against joystickCount, not the array size: with a count of 2, index 2 returns null, so
// every setter fails and every reader reports nothing.
HeadlessJoystick* Find(int index) {
  if (index < 0 || index >= g_headless.joystickCount) return nullptr;
  return &g_headless.joysticks[static_cast<std::size_t>(index)];
}

}  // namespace

void ResetHeadlessInput() {
  g_headless.keys.fill(0);
  g_headless.joystickCount = 0;
  g_headless.joysticks.fill(Centred());
}

bool SetHeadlessKey(int code, bool down) {
  if (code < 0 || code >= kKeyStateSize) return false;
  g_headless.keys[static_cast<std::size_t>(code)] = down ? kKeyDownBit : 0;
  return true;
}

bool HeadlessKeyDown(int code) {
  return code >= 0 && code < kKeyStateSize && (g_headless.keys[static_cast<std::size_t>(code)] & kKeyDownBit);
}

void ReleaseAllHeadlessKeys() { g_headless.keys.fill(0); }

bool SetHeadlessJoystickCount(int count) {
  if (count < 0 || count > kMaxHeadlessJoysticks) return false;
  g_headless.joystickCount = count;
  // Every slot is refilled, so changing the count, even from 2 to 3, also recentres controllers
  // already listed and clears their open-fail and detached flags.
  g_headless.joysticks.fill(Centred());
  return true;
}

int HeadlessJoystickCount() { return g_headless.joystickCount; }

bool SetHeadlessJoystickOpenFails(int index, bool fails) {
  HeadlessJoystick* joystick = Find(index);
  if (!joystick) return false;
  joystick->opens = !fails;
  return true;
}

bool SetHeadlessJoystickAttached(int index, bool attached) {
  HeadlessJoystick* joystick = Find(index);
  if (!joystick) return false;
  joystick->attached = attached;
  return true;
}

bool SetHeadlessJoystickButton(int index, int button, bool down) {
  HeadlessJoystick* joystick = Find(index);
  if (!joystick || button < 0 || button >= kJoystickButtons) return false;
  joystick->state.buttons[button] = down ? kKeyDownBit : 0;
  return true;
}

bool SetHeadlessJoystickAxis(int index, int axis, std::int32_t value) {
  HeadlessJoystick* joystick = Find(index);
  if (!joystick || axis < 0 || axis >= kJoystickAxes) return false;
  JoystickState& s = joystick->state;
  // Maps axis 0 ... 5 to x, y, z, rx, ry, rz in that order; after the clamp, a value of 1500 is
  // stored as 1000.
  std::int32_t* axes[kJoystickAxes] = {&s.x, &s.y, &s.z, &s.rx, &s.ry, &s.rz};
  *axes[axis] = std::clamp(value, kAxisMin, kAxisMax);
  return true;
}

bool SetHeadlessJoystickPov(int index, int pov, std::uint32_t value) {
  HeadlessJoystick* joystick = Find(index);
  if (!joystick || pov < 0 || pov >= kJoystickPovs) return false;
  joystick->state.pov[pov] = value;
  return true;
}

namespace headless_input {

void ReadKeys(std::span<std::uint8_t, kKeyStateSize> keys) {
  std::copy(g_headless.keys.begin(), g_headless.keys.end(), keys.begin());
}

int Count() { return g_headless.joystickCount; }

bool CanOpen(int index) {
  const HeadlessJoystick* joystick = Find(index);
  return joystick && joystick->opens;
}

bool Attached(int index) {
  const HeadlessJoystick* joystick = Find(index);
  return joystick && joystick->attached;
}

// Any listed controller reports the full 6 axes, 32 buttons and 4 hats, whether detached or not;
// an index outside the list reports all zeros.
JoystickCaps Caps(int index) {
  if (!Find(index)) return {};
  return JoystickCaps{static_cast<std::uint32_t>(kJoystickAxes), static_cast<std::uint32_t>(kJoystickButtons),
                      static_cast<std::uint32_t>(kJoystickPovs)};
}

// An index outside the list leaves `state` as it was.
void ReadState(int index, JoystickState& state) {
  if (const HeadlessJoystick* joystick = Find(index)) state = joystick->state;
}

}  // namespace headless_input
}  // namespace plat
