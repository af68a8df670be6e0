#pragma once
// Keyboard and game controllers, polled once per frame.
#include <cstdint>

#include "platform/window_token.h"

class CInputDevices {
 public:
  CInputDevices() = default;
  ~CInputDevices() { Release(); }

  bool Init(plat::WindowToken window, plat::InstanceToken instance);
  bool InitKeyboard();
  bool EnumJoysticks();
  void Release();

 private:
  bool initialised_ = false;
};

extern CInputDevices g_InputDevices;
