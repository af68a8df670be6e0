#pragma once
// The graphics device: the adapter, the one drawing device with its
// presentation parameters, and the device lock that guards it for the length
// of a drawn frame and around texture creation.
#include <cstdint>
#include <memory>

#include "engine/util/critical_section.h"
#include "platform/render/device.h"
#include "platform/window_token.h"

class CGraphicsDevice {
 public:
  CGraphicsDevice() = default;
  ~CGraphicsDevice() { Release(); }
  CGraphicsDevice(const CGraphicsDevice&) = delete;
  CGraphicsDevice& operator=(const CGraphicsDevice&) = delete;

  // Makes the device, always windowed. width/height of 0 take the window's
  // client size. `immediate`: present without waiting for the retrace.
  bool Create(plat::WindowToken window, int width, int height, bool immediate);
  bool Create(plat::WindowToken window) { return Create(window, 0, 0, true); }
  // Resets the device with the current parameters after the caller flipped
  // the windowed flag, and places the window to suit.
  bool Reset();
  void SetDefaultStates();
  void Release();
  static void ShowError(const char* text);

  plat::render::Device* GetDevice() const { return device_.get(); }
  plat::render::PresentParams& PresentParams() { return presentParams_; }
  const plat::render::DisplayMode& DisplayMode() const { return displayMode_; }
  bool IsCreated() const { return device_ != nullptr; }
  int Width() const { return presentParams_.backBufferWidth; }
  int Height() const { return presentParams_.backBufferHeight; }

  CCriticalSection& DeviceLock() { return deviceLock_; }
  void Lock() { deviceLock_.Enter(); }
  void Unlock() { deviceLock_.Leave(); }

 private:
  CCriticalSection deviceLock_;
  std::unique_ptr<plat::render::Adapter> d3d_;
  std::unique_ptr<plat::render::Device> device_;
  std::unique_ptr<std::uint8_t[]> sharedBuffer_;  // 1024 bytes; nothing reads it
  plat::render::PresentParams presentParams_;
  plat::render::DisplayMode displayMode_;
  // A reset that keeps failing reports it once, not once per frame.
  bool resetFailureShown_ = false;
};

extern CGraphicsDevice g_GraphicsDevice;
