#include "tests/support/harness.h"

#include "engine/framework/frame_timer.h"
#include "engine/framework/framework.h"
#include "engine/framework/run_control.h"
#include "engine/graphics/dx_draw.h"
#include "game/app/entry.h"
#include "platform/backend.h"
#include "platform/frame_buffer.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/window.h"

namespace harness {

bool Harness::Start(const StartOptions& options) {
  Stop();
  plat::ClearRecordedMessageBoxes();
  if (!plat::Init(plat::Backend::Headless)) return false;
  previousDir_ = plat::CurrentDirectory();
  if (!options.dataDir.empty()) plat::SetCurrentDirectory(options.dataDir);
  g_RunControl.SetSeed(options.seed);
  g_FrameTimer.SetNoWait(true);
  started_ = true;
  running_ = StartGame(options.app);
  frameworkUp_ = running_;
  return running_;
}

bool Harness::Step(int frames) {
  for (int i = 0; i < frames && running_; ++i) running_ = g_Framework.Step();
  return running_;
}

void Harness::Stop() {
  if (!started_) return;
  if (frameworkUp_) {
    g_Framework.Shutdown();
    plat::DestroyMainWindow();
  }
  frameworkUp_ = false;
  running_ = false;
  started_ = false;
  plat::Shutdown();
  g_RunControl.Reset();
  g_FrameTimer.SetNoWait(false);
  if (!previousDir_.empty()) plat::SetCurrentDirectory(previousDir_);
}

int Harness::SceneId() const { return g_Framework.CurrentSceneId(); }

std::uint32_t Harness::Overlay() const { return g_DXDraw.OverlayColor(); }

std::span<const std::uint32_t> Harness::Frame() const { return plat::FramePixels(); }

std::uint32_t Harness::Pixel(int x, int y) const {
  return plat::FramePixels()[static_cast<std::size_t>(y) * plat::kFrameWidth + static_cast<std::size_t>(x)];
}

void Harness::RequestClose() { plat::PostEvent(plat::Event{plat::EventType::CloseRequested}); }

}  // namespace harness
