#pragma once
// The application shell: starts every device in a fixed order, owns the
// application object and the current screen, runs the message pump and the
// frame loop, and switches screens behind a fade to black and back.
#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/framework/application.h"
#include "engine/framework/frame_timer.h"
#include "engine/util/critical_section.h"
#include "platform/window_token.h"

// The start-up record handed to the framework.
struct FrameworkDesc {
  plat::WindowToken hWnd{};
  plat::InstanceToken hInstance{};
  CApplication* app = nullptr;  // ownership passes to the framework
  std::int32_t width = 0;       // below 1: the window's client size
  std::int32_t height = 0;
  std::uint8_t singleThread = 0;
  std::uint32_t soundFlags = 0;  // bit 0: 3D sound
  std::int32_t firstScene = 0;
};

class CFramework {
 public:
  static constexpr int kFadeFrames = 25;

  CFramework() = default;
  ~CFramework() { StopRenderThread(); }
  CFramework(const CFramework&) = delete;
  CFramework& operator=(const CFramework&) = delete;

  bool Init(const FrameworkDesc& desc);
  // Message pump and frame loop; returns when the quit event has been fetched.
  void Run();
  void Shutdown();
  void ChangeScene(int next);

  // One pass of the loop without the wait: handles every waiting event, then
  // runs one frame. Returns false once the quit event has been fetched.
  bool Step();
  // One frame: update, scene change, draw, window destruction when no scene.
  void RunFrame();

  CScene* Scene() const { return scene_; }
  int CurrentSceneId() const { return currentSceneId_; }
  int Fade() const { return fade_; }
  bool FadeIn() const { return fadeIn_ != 0; }
  int NextScene() const { return nextScene_; }
  // Frames run since Init (the number the scripted-run mode counts).
  std::uint64_t FrameCount() const { return frameCount_; }

  // Body of the render thread that a start-up record with singleThread 0
  // asks for: draws the current scene under the framework lock, over and
  // over, until Shutdown clears renderRunning. The game never asks for it.
  void RenderThreadProc();
  bool HasRenderThread() const { return renderThread_.joinable(); }
  bool SingleThread() const { return singleThread_ != 0; }
  // Scenes drawn by the render thread so far.
  std::uint64_t RenderedFrames() const { return renderedFrames_.load(); }
  CCriticalSection& Lock() { return lock_; }

  // Asks the frame loop to switch between window and full screen at the end
  // of its next frame. The game toggles full screen directly instead.
  void RequestToggle() { toggleRequest_ = 1; }
  bool ToggleRequested() const { return toggleRequest_.load() != 0; }

 private:
  void SetFadeOverlay();
  void StopRenderThread();
  // The main thread's hold on the framework lock for a scope: while it
  // waits, the render thread stands back, as an idle-priority thread would.
  class MainThreadLock {
   public:
    explicit MainThreadLock(CFramework& framework);
    ~MainThreadLock();
    MainThreadLock(const MainThreadLock&) = delete;
    MainThreadLock& operator=(const MainThreadLock&) = delete;

   private:
    CCriticalSection& lock_;
  };

  plat::WindowToken window_{};
  plat::InstanceToken instance_{};
  WaiterEvent frameEvent_ = nullptr;
  CApplication* app_ = nullptr;
  CScene* scene_ = nullptr;
  CCriticalSection lock_;
  std::atomic<std::uint8_t> renderRunning_{1};
  std::thread renderThread_;
  std::atomic<int> mainWaiting_{0};
  std::atomic<std::uint64_t> renderedFrames_{0};
  std::atomic<std::uint8_t> toggleRequest_{0};
  std::uint8_t singleThread_ = 0;
  int fade_ = kFadeFrames;
  int fadeIn_ = 0;
  int nextScene_ = 0;
  int currentSceneId_ = -1;
  std::uint64_t frameCount_ = 0;
};

extern CFramework g_Framework;
