/*
 * Brings the devices up in a fixed order and stops at the first one that fails, then may start an
 * idle-priority render thread and registers a frame-timer waiter. Each pass of the loop drains
 * platform events, runs the scene's update and the fade, and may draw. A screen change first fades
 * out for kFadeFrames frames, then swaps the scene under the framework lock, then fades back in.
 * The main thread and the render thread share scene_ through that lock, and mainWaiting_ makes the
 * render thread step aside while the main thread waits for it.
 */
#include "engine/framework/framework.h"

#include <optional>

#include "engine/framework/run_control.h"
#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/texture_manager.h"
#include "engine/input/input_devices.h"
#include "engine/input/input_script.h"
#include "engine/sound/sound_device.h"
#include "engine/util/app_directory.h"
#include "engine/util/math_tables.h"
#include "platform/sync.h"
#include "platform/system.h"
#include "platform/window.h"

bool CFramework::Init(const FrameworkDesc& desc) {
  window_ = desc.hWnd;
  instance_ = desc.hInstance;
  app_ = desc.app;
  fade_ = kFadeFrames;
  fadeIn_ = 0;
  currentSceneId_ = -1;
  frameCount_ = 0;

  plat::RequestTimerResolution1ms();
  // A seed from the scripted-run mode makes the random sequence repeatable; otherwise the current
  // time is used.
  SeedRandom(g_RunControl.HasSeed() ? g_RunControl.Seed() : plat::TimeMs());
  g_AppDirectory.Init(window_, instance_);
  if (!g_GraphicsDevice.Create(window_, desc.width, desc.height, desc.singleThread != 0)) return false;
  if (!g_DXDraw.Init()) return false;
  if (!g_InputDevices.Init(window_, instance_)) return false;
  if (!g_InputDevices.InitKeyboard()) return false;
  if (!g_InputDevices.EnumJoysticks()) return false;
  if (!g_SoundDevice.Init(window_, desc.soundFlags)) return false;

  singleThread_ = desc.singleThread;
  StopRenderThread();   // a thread left from an Init without Shutdown
  renderedFrames_ = 0;  // counts this run's frames, not a previous thread's
  if (singleThread_ == 0) {
    renderRunning_ = 1;
    renderThread_ = std::thread([this] {
      plat::SetCurrentThreadName("render");
      plat::SetCurrentThreadPriority(plat::ThreadPriority::Idle);
      RenderThreadProc();
    });
  }
  frameEvent_ = g_FrameTimer.AddWaiter();
  if (app_) app_->Init();
  g_DXDraw.SetOverlayColor(0xFF000000u);
  // fade_ starts at kFadeFrames and currentSceneId_ at -1, so this call raises fade_ to 26, which
  // is past the limit. The first scene is therefore created at once, with no fade-out, and then
  // fades in.
  ChangeScene(desc.firstScene);
  nextScene_ = desc.firstScene;
  return true;
}

void CFramework::Run() {
  while (Step()) g_FrameTimer.Wait(frameEvent_);
}

bool CFramework::Step() {
  while (plat::PeekEvent()) {
    plat::Event event;
    // A failed fetch is the quit event, and it makes Run leave its loop.
    if (!plat::GetEvent(event)) return false;
    plat::DispatchEvent(event);
  }
  RunFrame();
  return true;
}

void CFramework::RunFrame() {
  // With a render thread drawing the scene, the frame's update and scene
  // change must not run while it draws: they take the framework lock too.
  std::optional<MainThreadLock> hold;
  if (HasRenderThread()) hold.emplace(*this);
  g_InputScript.BeforeFrame(frameCount_ + 1);
  if (scene_) {
    // Update is skipped while fading out (fadeIn_ 0, fade_ above 0). This keeps nextScene_ fixed,
    // so each frame's ChangeScene keeps counting towards the swap.
    if (fade_ == 0 || fadeIn_ == 1) nextScene_ = scene_->Update();
    ChangeScene(nextScene_);
    if (singleThread_ == 1 && scene_) scene_->Draw();
  }
  if (toggleRequest_) {
    // The switch and the texture rebind run under the lock, so the render thread never draws in
    // the middle of them.
    MainThreadLock toggleHold(*this);
    g_DXDraw.ToggleFullscreen();
    g_TextureManager.Bind(Handle());
    toggleRequest_ = 0;
  }
  ++frameCount_;
  if (g_RunControl.AfterFrame(frameCount_)) {
    // The scripted run has had all its frames: leave like a closed window.
    plat::DestroyMainWindow();
    return;
  }
  // A scene number for which CreateScene returned null ends the program the same way a closed
  // window does.
  if (!scene_) plat::DestroyMainWindow();
}

void CFramework::ChangeScene(int next) {
  if (next != currentSceneId_) {
    // Going from fade_ 0 to a new scene takes 25 calls: fade_ climbs 1..24 while returning early,
    // and the 25th call swaps the scene. If a change comes during a fade-in at fade_ 10, it fades
    // back out from 11.
    ++fade_;
    if (fade_ < kFadeFrames) {
      fadeIn_ = 0;
      SetFadeOverlay();
      return;
    }
    fade_ = kFadeFrames;
    {
      MainThreadLock hold(*this);
      delete scene_;
      scene_ = nullptr;
      if (app_) scene_ = app_->CreateScene(next);
    }
    currentSceneId_ = next;
    g_RunControl.Log("scene " + std::to_string(next));
    return;
  }
  if (fade_ > 0) {
    fadeIn_ = 1;
    --fade_;
  }
  SetFadeOverlay();
}

// The alpha is fade_ times 10. For example, fade_ 25 gives 0xFA000000, almost opaque black, and
// fade_ 0 gives a fully clear overlay.
void CFramework::SetFadeOverlay() { g_DXDraw.SetOverlayColor((static_cast<std::uint32_t>(fade_ * 10) & 0xFFu) << 24); }

CFramework::MainThreadLock::MainThreadLock(CFramework& framework) : lock_(framework.lock_) {
  // The counter rises before blocking and falls once the lock is held. This makes the render
  // thread's spin loop yield instead of taking the lock again.
  ++framework.mainWaiting_;
  lock_.Enter();
  --framework.mainWaiting_;
}

CFramework::MainThreadLock::~MainThreadLock() { lock_.Leave(); }

void CFramework::RenderThreadProc() {
  while (renderRunning_) {
    // Idle priority: the main thread never waits for the lock behind a
    // thread that would take it again at once.
    while (mainWaiting_ > 0 && renderRunning_) std::this_thread::yield();
    // The lock is held across Draw, so the main thread cannot delete or replace scene_ mid-draw.
    CLockGuard guard(lock_);
    if (scene_) {
      scene_->Draw();
      ++renderedFrames_;
    }
  }
}

void CFramework::StopRenderThread() {
  renderRunning_ = 0;
  if (renderThread_.joinable()) renderThread_.join();
}

void CFramework::Shutdown() {
  // The render thread is joined first, so nothing is drawing the scene while it is deleted.
  StopRenderThread();
  delete scene_;
  scene_ = nullptr;
  if (app_) {
    app_->Shutdown();
    delete app_;
    app_ = nullptr;
  }
  g_InputDevices.Release();
  g_SoundDevice.Release();
  g_DXDraw.Release();
  g_GraphicsDevice.Release();
  // Lets a later Init in the same process register afresh.
  if (frameEvent_) g_FrameTimer.RemoveWaiter(frameEvent_);
  frameEvent_ = nullptr;
  currentSceneId_ = -1;
  fade_ = kFadeFrames;
  fadeIn_ = 0;
}
