/*
 * Drives the framework frame by frame through the test harness, and reads back a scene log that
 * records what the test application's scenes did. Most tests check the fade timing. A fade-out
 * counts 25 frames in steps of 10 alpha, and the scene is swapped on the 25th. A new scene skips
 * its first update while it fades back in. Other tests cover ending the program when no scene
 * follows, closing the window, draining waiting events, repeated start and stop, failed start-up,
 * timer pacing, the frame timer's waiters and frame-list parsing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/framework/framework.h"
#include "engine/framework/run_control.h"
#include "game/app/entry.h"
#include "platform/backend.h"
#include "platform/fault_injection.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/window.h"
#include "tests/support/harness.h"
#include "tests/support/test_app.h"

using harness::Harness;
using harness::SceneLog;
using harness::TestApp;

namespace {

// Top byte of an ARGB colour, which is the overlay's opacity.
std::uint32_t Alpha(std::uint32_t argb) { return argb >> 24; }

// Starts a test application and lets the first scene fade in completely.
void StartSettled(Harness& h, SceneLog& log) {
  harness::StartOptions options;
  options.app = new TestApp(log);
  ASSERT_TRUE(h.Start(options));
  // The first draw shows alpha 240 and each later frame takes 10 more off, so after 25 steps 250 -
  // 25 × 10 reaches 0.
  h.Step(25);
  ASSERT_EQ(h.Overlay(), 0u);
}

}  // namespace

TEST(Framework, FirstSceneFadesInFromOpaqueBlackAndSkipsItsFirstUpdate) {
  SceneLog log;
  Harness h;
  harness::StartOptions options;
  options.app = new TestApp(log);
  ASSERT_TRUE(h.Start(options));
  EXPECT_TRUE(log.initCalled);
  ASSERT_EQ(log.created, std::vector<int>{0});
  EXPECT_EQ(h.Overlay(), 0xFF000000u);

  h.Step(1);
  // The first frame draws but calls no update, so frame f has run f - 1 updates.
  EXPECT_TRUE(log.updates.empty());
  EXPECT_EQ(Alpha(log.overlayAtDraw.back()), 240u);
  for (int frame = 2; frame <= 25; ++frame) {
    h.Step(1);
    EXPECT_EQ(log.updates.size(), static_cast<std::size_t>(frame - 1));
    EXPECT_EQ(Alpha(log.overlayAtDraw.back()), static_cast<std::uint32_t>(250 - frame * 10)) << frame;
  }
  EXPECT_EQ(h.Overlay(), 0u);
}

TEST(Framework, SceneChangeFadesOutSwapsOnFrame25AndFadesIn) {
  SceneLog log;
  Harness h;
  StartSettled(h, log);
  log.nextFor[0] = 1;
  const std::size_t updatesBefore = log.updates.size();
  const std::size_t drawsBefore = log.draws.size();

  for (int frame = 1; frame <= 50; ++frame) {
    const std::size_t updates = log.updates.size();
    h.Step(1);
    const bool updated = log.updates.size() > updates;
    const int drawn = log.draws.back();
    const std::uint32_t alpha = Alpha(h.Overlay());
    if (frame == 1) {
      EXPECT_TRUE(updated);
      EXPECT_EQ(log.updates.back(), 0);
      // The update on frame 1 returns the new scene, and the fade-out begins on that same frame at
      // alpha 10.
      EXPECT_EQ(alpha, 10u);
      EXPECT_EQ(drawn, 0);
    } else if (frame <= 24) {
      EXPECT_FALSE(updated) << frame;
      EXPECT_EQ(alpha, static_cast<std::uint32_t>(frame * 10)) << frame;
      EXPECT_EQ(drawn, 0) << frame;
    } else if (frame == 25) {
      EXPECT_FALSE(updated);
      EXPECT_EQ(alpha, 240u);
      EXPECT_EQ(drawn, 1);
      EXPECT_EQ(log.destroyed, std::vector<int>{0});
    } else if (frame == 26) {
      EXPECT_FALSE(updated);
      EXPECT_EQ(alpha, 240u);
      EXPECT_EQ(drawn, 1);
    } else {
      EXPECT_TRUE(updated) << frame;
      EXPECT_EQ(log.updates.back(), 1);
      // From frame 27 scene 1 updates every frame, and alpha falls by 10 a frame to reach 0 at
      // frame 50.
      EXPECT_EQ(alpha, static_cast<std::uint32_t>((50 - frame) * 10)) << frame;
    }
  }
  // One update from scene 0 on frame 1, then 24 from scene 1 on frames 27 to 50.
  EXPECT_EQ(log.updates.size() - updatesBefore, 1u + 24u);
  EXPECT_EQ(log.draws.size() - drawsBefore, 50u);
  EXPECT_EQ(h.SceneId(), 1);
}

TEST(Framework, ChangeDuringFadeInCountsUpFromTheCurrentFade) {
  SceneLog log;
  Harness h;
  StartSettled(h, log);
  log.nextFor[0] = 1;
  h.Step(30);  // swap at 25, fade 20 after frame 30... now ask for another change
  ASSERT_EQ(h.SceneId(), 1);
  const int fadeNow = g_Framework.Fade();
  ASSERT_GT(fadeNow, 0);
  log.nextFor[1] = 2;
  int frames = 0;
  while (h.SceneId() != 2 && frames < 30) {
    h.Step(1);
    ++frames;
  }
  // The fade-out starts from the fade-in's current value rather than from 0. With fadeNow at 20,
  // for example, the swap comes 5 frames later.
  EXPECT_EQ(frames, 25 - fadeNow);
}

TEST(Framework, TwoScenesOfTheSameKindStillSwitchByNumber) {
  SceneLog log;
  Harness h;
  StartSettled(h, log);
  log.nextFor[0] = 4;
  log.nextFor[4] = 5;
  h.Step(25);
  EXPECT_EQ(h.SceneId(), 4);
  // Scene 4 skips its first update, so its request comes on the second frame; the fade-out and the
  // swap fit in the 25 frames after it.
  h.Step(2 + 25);
  EXPECT_EQ(h.SceneId(), 5);
  EXPECT_EQ(log.created, (std::vector<int>{0, 4, 5}));
}

TEST(Framework, SceneWithoutScreenFadesOutAndEndsTheProgram) {
  SceneLog log;
  Harness h;
  StartSettled(h, log);
  log.nextFor[0] = 11;
  // Twenty-four fade-out frames bring alpha to 240 while the loop keeps running.
  EXPECT_TRUE(h.Step(24));
  EXPECT_EQ(Alpha(h.Overlay()), 240u);
  const std::size_t draws = log.draws.size();
  h.Step(1);  // swap: no scene, nothing drawn, the window goes
  EXPECT_EQ(log.draws.size(), draws);
  EXPECT_FALSE(h.Step(1));  // the posted quit ends the loop
  EXPECT_FALSE(h.Running());
  h.Stop();
  EXPECT_TRUE(log.shutdownCalled);
}

TEST(Framework, ClosingTheWindowEndsTheLoopAndShutsDown) {
  SceneLog log;
  Harness h;
  StartSettled(h, log);
  h.RequestClose();
  EXPECT_FALSE(h.Step(1));
  h.Stop();
  EXPECT_TRUE(log.shutdownCalled);
  EXPECT_EQ(log.destroyed, std::vector<int>{0});
}

TEST(Framework, WaitingEventsAreHandledBeforeAFrame) {
  SceneLog log;
  Harness h;
  StartSettled(h, log);
  const std::size_t draws = log.draws.size();
  // Five events are queued before a single step.
  for (int i = 0; i < 5; ++i) plat::PostEvent(plat::Event{plat::EventType::Other});
  ASSERT_TRUE(plat::PeekEvent());
  h.Step(1);
  EXPECT_FALSE(plat::PeekEvent());  // all five, not one a frame
  // Draining the whole queue still draws exactly one frame.
  EXPECT_EQ(log.draws.size(), draws + 1);
}

TEST(Framework, StartAndStopManyTimesInOneProcess) {
  for (int run = 0; run < 8; ++run) {
    SceneLog log;
    Harness h;
    StartSettled(h, log);
    log.nextFor[0] = 1;
    h.Step(30);
    EXPECT_EQ(h.SceneId(), 1);
    h.Stop();
    EXPECT_TRUE(log.shutdownCalled);
    // Each run destroys every scene it created, and nothing is left over for the next run.
    EXPECT_EQ(log.created.size(), log.destroyed.size());
  }
}

TEST(Framework, FailedStartShowsTheDeviceMessageThenTheStartupFailure) {
  ASSERT_TRUE(plat::Init(plat::Backend::Headless));
  plat::ClearRecordedMessageBoxes();
  plat::ArmFault(plat::Fault::CreateGraphicsDevice);
  // With the device creation fault armed, the whole entry point fails and returns non-zero.
  const int code = WinMain();
  plat::ClearFaults();
  plat::Shutdown();
  EXPECT_NE(code, 0);
  const auto& boxes = plat::RecordedMessageBoxes();
  // The device error box comes first, then the start-up failure box captioned "Error".
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "DirectX-Error");
  EXPECT_EQ(boxes[1].text, "初期化失敗");
  EXPECT_EQ(boxes[1].caption, "Error");
  EXPECT_EQ(g_Framework.Scene(), nullptr);
}

TEST(Framework, FailedStartStillShutsTheApplicationDown) {
  SceneLog log;
  plat::ArmFault(plat::Fault::CreateGraphicsDevice);
  Harness h;
  harness::StartOptions options;
  options.app = new TestApp(log);
  EXPECT_FALSE(h.Start(options));
  plat::ClearFaults();
  // Shutdown runs even though Init was never reached.
  EXPECT_FALSE(log.initCalled);
  EXPECT_TRUE(log.shutdownCalled);
}

TEST(Framework, FrameLoopIsPacedByTheTimerAt16MsPerFrame) {
  SceneLog log;
  log.quitAfterUpdates = 40;
  Harness h;
  harness::StartOptions options;
  options.app = new TestApp(log);
  ASSERT_TRUE(h.Start(options));
  // Turns the timer's real waiting on, so that Run is paced.
  g_FrameTimer.SetNoWait(false);
  const auto start = std::chrono::steady_clock::now();
  g_Framework.Run();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // 1 frame before the first update, 40 updates (the last starts the fade),
  // 23 more fade frames, and the swap frame that finds no scene and closes.
  EXPECT_EQ(g_Framework.FrameCount(), 65u);
  // The lower bound counts 63 full periods for 65 frames, which leaves slack of two periods; the
  // upper bound allows ten times the full run.
  EXPECT_GE(elapsed, std::chrono::milliseconds(63 * 16));
  EXPECT_LT(elapsed, std::chrono::milliseconds(65 * 16 * 10));  // generous: CI machines are shared
}

TEST(FrameTimer, ASlowFrameLeavesOneTickPendingAndNoBurst) {
  CFrameTimer timer;
  WaiterEvent ev = timer.AddWaiter();
  // Sixteen milliseconds is the period a new timer starts with.
  EXPECT_EQ(timer.Period(), 16u);
  timer.Wait(ev);      // align to a tick
  plat::SleepMs(100);  // a slow frame: several ticks pass
  EXPECT_TRUE(ev->IsSet());
  // Only one of those ticks is pending: the first wait returns at once, the
  // next may catch a tick at any moment, and each of the two after it needs a
  // full period. (Only a lower bound: a loaded machine may be slower.)
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 4; ++i) timer.Wait(ev);
  // Two full periods for the last two waits, less 2 ms of slack.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2 * 16 - 2));
}

TEST(FrameTimer, UnregisteredEventReturnsAtOnceAndRemovalReleasesAWaiter) {
  CFrameTimer timer;
  plat::AutoResetEvent stranger;
  // The timer never handed out this event, so Wait returns 0 at once and RemoveWaiter returns 0
  // for it.
  EXPECT_EQ(timer.Wait(&stranger), 0);
  EXPECT_EQ(timer.RemoveWaiter(&stranger), 0);
  // A negative period is clamped to 0.
  timer.SetPeriod(-5);
  EXPECT_EQ(timer.Period(), 0u);
  // A ten-second period keeps the waiter blocked, so only the removal can release it.
  timer.SetPeriod(10000);
  WaiterEvent ev = timer.AddWaiter();
  std::thread waiter([&] { timer.Wait(ev); });
  plat::SleepMs(20);
  // Removing a registered waiter returns 1 and signals its event.
  EXPECT_EQ(timer.RemoveWaiter(ev), 1);
  waiter.join();  // would hang if the removal did not signal
}

TEST(RunControl, ParsesFrameListsStrictly) {
  std::set<std::uint64_t> frames;
  EXPECT_TRUE(ParseFrameList("1,30,100", frames));
  EXPECT_EQ(frames, (std::set<std::uint64_t>{1, 30, 100}));
  // Only comma-separated positive decimals pass, with no empty item, space, sign or trailing
  // character; "0" is refused as well.
  for (const char* bad : {"", ",", "1,,2", "0", "-3", "12a", "1, 2"}) EXPECT_FALSE(ParseFrameList(bad, frames)) << bad;
}
