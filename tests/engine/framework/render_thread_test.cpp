// The render thread that a start-up record with singleThread 0 asks for, and
// the full-screen toggle request. The game itself asks for neither.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/framework/frame_timer.h"
#include "engine/framework/framework.h"
#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/texture_manager.h"
#include "engine/sound/sound_device.h"
#include "game/app/entry.h"
#include "platform/backend.h"
#include "platform/frame_buffer.h"
#include "platform/window.h"
#include "tests/support/harness.h"
#include "tests/support/test_app.h"

namespace {

// What the threaded scenes saw; written from both threads.
struct ThreadLog {
  std::thread::id mainThread;
  std::atomic<int> drawsOnMain{0};
  std::atomic<int> drawsOnRenderThread{0};
  std::atomic<int> drawsWithoutFrameworkLock{0};
  std::atomic<int> deviceLockBeforeFrameworkLock{0};
  std::atomic<int> updatesWithoutFrameworkLock{0};
  std::atomic<int> constructionsWithoutFrameworkLock{0};
  std::atomic<int> updates{0};
  int switchAfterUpdates = 0;  // > 0: scene 0 asks for scene 1 from then on
};

// Clears the frame to a colour of its own, the way every scene draws:
// BeginScene takes the device lock inside the framework lock.
class ThreadedScene : public CScene {
 public:
  ThreadedScene(ThreadLog& log, int id) : log_(log), id_(id) {
    // A new scene loads its textures here, under the device lock.
    if (!g_Framework.Lock().IsHeldByCurrentThread()) ++log_.constructionsWithoutFrameworkLock;
    CLockGuard device(g_GraphicsDevice.DeviceLock());
  }
  void Draw() override {
    if (std::this_thread::get_id() == log_.mainThread)
      ++log_.drawsOnMain;
    else
      ++log_.drawsOnRenderThread;
    if (!g_Framework.Lock().IsHeldByCurrentThread()) ++log_.drawsWithoutFrameworkLock;
    if (g_GraphicsDevice.DeviceLock().IsHeldByCurrentThread()) ++log_.deviceLockBeforeFrameworkLock;
    if (g_DXDraw.BeginScene()) {
      g_GraphicsDevice.GetDevice()->Clear(plat::render::kClearTarget, Colour(), 1.0f, 0);
      g_DXDraw.EndScene();
    }
  }
  void PollInput() override {}
  int Update() override {
    if (!g_Framework.Lock().IsHeldByCurrentThread()) ++log_.updatesWithoutFrameworkLock;
    const int updates = ++log_.updates;
    if (id_ == 0 && log_.switchAfterUpdates > 0 && updates >= log_.switchAfterUpdates) return 1;
    return id_;
  }
  std::uint32_t Colour() const { return id_ == 0 ? 0xFF204060u : 0xFF806040u; }

 private:
  ThreadLog& log_;
  int id_;
};

class ThreadedApp : public CApplication {
 public:
  explicit ThreadedApp(ThreadLog& log) : log_(log) {}
  bool Init() override { return true; }
  void Shutdown() override {}
  CScene* CreateScene(int id) override { return id <= 1 ? new ThreadedScene(log_, id) : nullptr; }

 private:
  ThreadLog& log_;
};

// Starts the engine headless with the record the test gives, on a test
// application, and shuts everything down at the end.
class RenderThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.mainThread = std::this_thread::get_id();
    ASSERT_TRUE(plat::Init(plat::Backend::Headless));
    plat::WindowDesc window;
    window.title = "render thread";
    window.proc = MainWindowProc;
    ASSERT_TRUE(plat::CreateMainWindow(window));
    g_FrameTimer.SetNoWait(true);
  }
  void TearDown() override {
    if (started_) g_Framework.Shutdown();
    plat::DestroyMainWindow();
    plat::Shutdown();
    g_FrameTimer.SetNoWait(false);
  }

  bool Start(std::uint8_t singleThread, std::uint32_t soundFlags) {
    FrameworkDesc desc;
    desc.hWnd = plat::WindowToken{true};
    desc.hInstance = plat::InstanceToken{true};
    desc.app = new ThreadedApp(log_);
    desc.singleThread = singleThread;
    desc.soundFlags = soundFlags;
    desc.firstScene = 0;
    started_ = g_Framework.Init(desc);
    return started_;
  }

  // Runs a frame, then lets the render thread draw at least once more.
  bool StepAndDraw() {
    const std::uint64_t before = g_Framework.RenderedFrames();
    if (!g_Framework.Step()) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g_Framework.RenderedFrames() == before) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  // The last presented frame's pixel, read while the render thread cannot draw.
  std::uint32_t PresentedPixel(int x, int y) {
    CLockGuard guard(g_Framework.Lock());
    return plat::FramePixels()[static_cast<std::size_t>(y) * plat::kFrameWidth + static_cast<std::size_t>(x)];
  }

  ThreadLog log_;
  bool started_ = false;
};

TEST_F(RenderThreadTest, FramesAreDrawnByTheThreadUnderTheFrameworkLockBeforeTheDeviceLock) {
  log_.switchAfterUpdates = 10;
  ASSERT_TRUE(Start(0, 0));
  EXPECT_FALSE(g_Framework.SingleThread());
  EXPECT_TRUE(g_Framework.HasRenderThread());
  // Scene 0 fades in, asks for scene 1 after 10 updates, which is created
  // 25 frames later and fades in over 25 more.
  for (int frame = 0; frame < 80; ++frame) ASSERT_TRUE(StepAndDraw()) << frame;
  EXPECT_EQ(g_Framework.CurrentSceneId(), 1);
  EXPECT_EQ(g_Framework.Fade(), 0);
  // The frame loop drew nothing itself; the thread drew every frame.
  EXPECT_EQ(log_.drawsOnMain.load(), 0);
  EXPECT_GE(log_.drawsOnRenderThread.load(), 80);
  EXPECT_EQ(log_.drawsWithoutFrameworkLock.load(), 0);
  EXPECT_EQ(log_.deviceLockBeforeFrameworkLock.load(), 0);
  EXPECT_EQ(log_.constructionsWithoutFrameworkLock.load(), 0);
  EXPECT_EQ(log_.updatesWithoutFrameworkLock.load(), 0);
  // What reaches the screen is the thread's drawing of the current scene.
  EXPECT_EQ(PresentedPixel(320, 240), 0xFF806040u);

  g_Framework.Shutdown();
  started_ = false;
  EXPECT_FALSE(g_Framework.HasRenderThread());
  const int draws = log_.drawsOnRenderThread.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(log_.drawsOnRenderThread.load(), draws);  // stopped for good
}

TEST_F(RenderThreadTest, ShutdownStopsTheThreadEvenWithoutAFrameAndTheEngineStartsAgain) {
  ASSERT_TRUE(Start(0, 1));
  EXPECT_TRUE(g_Framework.HasRenderThread());
  EXPECT_TRUE(g_SoundDevice.HasListener());
  g_Framework.Shutdown();
  EXPECT_FALSE(g_Framework.HasRenderThread());
  EXPECT_FALSE(g_SoundDevice.HasListener());
  // The same process starts single-threaded afterwards: no thread, the frame
  // loop draws.
  ASSERT_TRUE(Start(1, 0));
  EXPECT_FALSE(g_Framework.HasRenderThread());
  ASSERT_TRUE(g_Framework.Step());
  EXPECT_EQ(log_.drawsOnMain.load(), 1);
  EXPECT_EQ(g_Framework.RenderedFrames(), 0u);
}

TEST(ToggleRequest, TheFrameLoopTogglesFullScreenOnceAndClearsTheRequest) {
  harness::SceneLog log;
  harness::StartOptions options;
  options.app = new harness::TestApp(log);
  harness::Harness h;
  ASSERT_TRUE(h.Start(options));
  EXPECT_FALSE(g_Framework.ToggleRequested());
  ASSERT_TRUE(g_GraphicsDevice.PresentParams().windowed);
  h.Step(3);
  EXPECT_TRUE(g_GraphicsDevice.PresentParams().windowed);  // nothing asks by itself
  // The toggle leaves the device without a texture; the bound handle is
  // cleared with it, also when the frame's drawing left one bound.
  const Handle texture(0x00010001u);
  log.boundAfterDraw = texture;
  h.Step(1);
  EXPECT_EQ(g_TextureManager.Bound(), texture);
  g_Framework.RequestToggle();
  EXPECT_TRUE(g_Framework.ToggleRequested());
  h.Step(1);
  EXPECT_FALSE(g_Framework.ToggleRequested());
  EXPECT_FALSE(g_GraphicsDevice.PresentParams().windowed);
  EXPECT_TRUE(g_TextureManager.Bound().IsNull());
  log.boundAfterDraw = Handle();
  h.Step(2);
  EXPECT_FALSE(g_GraphicsDevice.PresentParams().windowed);
  g_Framework.RequestToggle();
  h.Step(1);
  EXPECT_TRUE(g_GraphicsDevice.PresentParams().windowed);
  EXPECT_TRUE(h.Step(1));
}

}  // namespace
