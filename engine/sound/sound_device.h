#pragma once
// The sound device that every sound buffer plays through.
#include <cstdint>

#include "platform/window_token.h"

class CSoundDevice {
 public:
  CSoundDevice() = default;
  ~CSoundDevice() { Release(); }

  bool Init(plat::WindowToken window, std::uint32_t flags);
  void Release();

 private:
  bool initialised_ = false;
};

extern CSoundDevice g_SoundDevice;
