#pragma once
// The sound device that every sound buffer plays through.
#include <cstdint>
#include <memory>

#include "platform/audio/audio.h"
#include "platform/window_token.h"

class CSoundDevice {
 public:
  CSoundDevice() = default;
  ~CSoundDevice() { Release(); }
  CSoundDevice(const CSoundDevice&) = delete;
  CSoundDevice& operator=(const CSoundDevice&) = delete;

  // Opens the output; bit 0 of `flags` asks for a 3D listener. A failure shows
  // its message and returns false. A missing sound card is not a failure: the
  // output then runs silent.
  bool Init(plat::WindowToken window, std::uint32_t flags);
  void Release();
  // Message box without owner, caption "DSound-Error".
  static void ShowError(const char* text);

  // The output is open: buffers can be made.
  bool HasDevice() const { return device_; }
  bool HasListener() const { return listener_ != nullptr; }
  // The 3D listener (sound-flags bit 0); null without one.
  plat::AudioListener* Listener() const { return listener_.get(); }

  // Used by the next Init on the headless back end (tests pick the mixing
  // rate and period so streaming is exact).
  void SetHeadlessOutput(const plat::AudioOutputOptions& options) { options_ = options; }

 private:
  plat::WindowToken window_{};
  bool device_ = false;
  // Stands for the mixed output; its format is never changed.
  std::unique_ptr<plat::PrimaryBuffer> primary_;
  std::unique_ptr<plat::AudioListener> listener_;
  plat::AudioOutputOptions options_{};
};

extern CSoundDevice g_SoundDevice;
