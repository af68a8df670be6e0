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
  const bool with3D = (flags & 1u) != 0;
  primary_ = plat::CreatePrimaryBuffer(with3D);
  if (!primary_) {
    ShowError("プライマリサウンドバッファの生成に失敗");
    return false;
  }
  // The listener comes from the primary buffer, which the device keeps too.
  if (with3D) {
    listener_ = primary_->GetListener();
    if (!listener_) return false;
  }
  return true;
}

void CSoundDevice::Release() {
  // Listener, primary buffer, then the output itself.
  listener_.reset();
  primary_.reset();
  if (device_) plat::CloseAudio();
  device_ = false;
}

void CSoundDevice::ShowError(const char* text) { plat::ShowMessageBox(text, "DSound-Error"); }
