#include "engine/sound/sound_device.h"

bool CSoundDevice::Init(plat::WindowToken, std::uint32_t) {
  initialised_ = true;
  return true;
}

void CSoundDevice::Release() { initialised_ = false; }
