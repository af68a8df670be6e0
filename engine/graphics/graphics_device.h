#pragma once
// The graphics device: the frame buffer the game draws into and the lock that
// guards it for the length of a drawn frame.
#include "engine/util/critical_section.h"
#include "platform/window_token.h"

class CGraphicsDevice {
 public:
  CGraphicsDevice() = default;
  ~CGraphicsDevice() { Release(); }

  bool Create(plat::WindowToken window, int width, int height, bool singleThread);
  void Release();
  bool IsCreated() const { return created_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Lock() { lock_.Enter(); }
  void Unlock() { lock_.Leave(); }

 private:
  CCriticalSection lock_;
  bool created_ = false;
  int width_ = 0;
  int height_ = 0;
};

extern CGraphicsDevice g_GraphicsDevice;
