#include <cstdlib>

#include "engine/graphics/dx_draw.h"
#include "engine/input/input_devices.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

namespace {

// The axis value of larger magnitude; the controller's on a tie.
std::int32_t MergeAxis(std::int32_t keyboard, std::int32_t joystick) {
  return std::abs(keyboard) > std::abs(joystick) ? keyboard : joystick;
}

}  // namespace

void CWorld::PollInput() {
  g_InputDevices.PollKeyboard();
  g_InputDevices.PollJoysticks();

  // Alt+Enter switches the display mode once per press: a held chord must
  // not reset the device in every frame.
  const bool chord = g_InputDevices.IsKeyDown(plat::dik::kReturn) &&
                     (g_InputDevices.IsKeyDown(plat::dik::kRightAlt) || g_InputDevices.IsKeyDown(plat::dik::kLeftAlt));
  if (chord && !fullscreenChordHeld_) {
    g_DXDraw.ToggleFullscreen();
    SetRenderStates();
  }
  fullscreenChordHeld_ = chord;

  keyboardBinding.Update();
  joystickBinding.Update();
  mergedInput.horizontal = MergeAxis(keyboardBinding.Horizontal(), joystickBinding.Horizontal());
  mergedInput.vertical = MergeAxis(keyboardBinding.Vertical(), joystickBinding.Vertical());
  for (int b = 0; b < kMergedButtons; ++b) {
    const std::uint32_t keyboard = keyboardBinding.Button(b), joystick = joystickBinding.Button(b);
    mergedInput.buttons[b] = keyboard > joystick ? keyboard : joystick;
  }
}
