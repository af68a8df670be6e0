#pragma once
// The application shell: starts every device in a fixed order, owns the
// application object and the current screen, runs the message pump and the
// frame loop, and switches screens behind a fade to black and back.
#include <cstdint>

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
  ~CFramework() = default;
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

 private:
  void SetFadeOverlay();

  plat::WindowToken window_{};
  plat::InstanceToken instance_{};
  WaiterEvent frameEvent_ = nullptr;
  CApplication* app_ = nullptr;
  CScene* scene_ = nullptr;
  CCriticalSection lock_;
  std::uint8_t singleThread_ = 0;
  int fade_ = kFadeFrames;
  int fadeIn_ = 0;
  int nextScene_ = 0;
  int currentSceneId_ = -1;
  std::uint64_t frameCount_ = 0;
};

extern CFramework g_Framework;
