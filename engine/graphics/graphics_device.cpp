#include "engine/graphics/graphics_device.h"

#include "platform/fault_injection.h"
#include "platform/frame_buffer.h"
#include "platform/message_box.h"

bool CGraphicsDevice::Create(plat::WindowToken, int width, int height, bool) {
  if (plat::FaultArmed(plat::Fault::CreateGraphicsDevice)) {
    plat::ShowMessageBox("D3Dデバイスの作成に失敗", "DirectX-Error");
    return false;
  }
  width_ = width < 1 || height < 1 ? plat::kFrameWidth : width;
  height_ = width < 1 || height < 1 ? plat::kFrameHeight : height;
  created_ = true;
  return true;
}

void CGraphicsDevice::Release() { created_ = false; }
