#include "engine/sound/sound_device.h"

#include "platform/message_box.h"

bool CSoundDevice::Init(plat::WindowToken window, std::uint32_t flags) {
  Release();
  window_ = window;
  if (!plat::OpenAudio(options_)) {
    ShowError("DirectSoundオブジェクトの作成に失敗");
    return false;
  }
  device_ = true;
  // The output mixes to a format of its own; the primary buffer only stands
  // for it, and its format is never changed.
  primary_ = true;
  listener_ = (flags & 1u) != 0;
  return true;
}

void CSoundDevice::Release() {
  listener_ = false;
  primary_ = false;
  if (device_) plat::CloseAudio();
  device_ = false;
}

void CSoundDevice::ShowError(const char* text) { plat::ShowMessageBox(text, "DSound-Error"); }
