#include "engine/input/input_devices.h"

bool CInputDevices::Init(plat::WindowToken, plat::InstanceToken) {
  initialised_ = true;
  return true;
}

bool CInputDevices::InitKeyboard() { return initialised_; }

bool CInputDevices::EnumJoysticks() { return initialised_; }

void CInputDevices::Release() { initialised_ = false; }
