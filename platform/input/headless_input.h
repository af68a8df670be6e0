#pragma once
// The input state the headless back end reads: tests and input scripts set
// keys, attach controllers and move them. The state lives until
// ResetHeadlessInput, independent of starting and stopping the back end, so a
// test can attach controllers before the engine enumerates them.
#include <cstdint>

namespace plat {

constexpr int kMaxHeadlessJoysticks = 16;

// All keys up, no controllers attached.
void ResetHeadlessInput();

// Key by DirectInput code; false (nothing changed) outside 0 ... 255.
bool SetHeadlessKey(int code, bool down);
bool HeadlessKeyDown(int code);
void ReleaseAllHeadlessKeys();

// Controllers attached from now on (0 ... kMaxHeadlessJoysticks), all centred
// with no button down. Enumeration sees this many.
bool SetHeadlessJoystickCount(int count);
int HeadlessJoystickCount();
// Makes opening the controller at `index` fail (its creation is refused).
bool SetHeadlessJoystickOpenFails(int index, bool fails);
// A detached controller keeps its place in the list but can no longer be read.
bool SetHeadlessJoystickAttached(int index, bool attached);
// Button 0 ... 31.
bool SetHeadlessJoystickButton(int index, int button, bool down);
// Axis 0 ... 5 (x, y, z, rx, ry, rz), value clamped to -1000 ... 1000.
bool SetHeadlessJoystickAxis(int index, int axis, std::int32_t value);
// Hat 0 ... 3, a hat angle in hundredths of a degree or kPovCentred.
bool SetHeadlessJoystickPov(int index, int pov, std::uint32_t value);

}  // namespace plat
