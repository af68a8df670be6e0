#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_devices.h"
#include "platform/fault_injection.h"
#include "platform/input/headless_input.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "tests/engine/input/input_fixture.h"

namespace {

void SetFocus(bool focused) {
  plat::DispatchEvent(plat::Event{focused ? plat::EventType::FocusGained : plat::EventType::FocusLost});
}

// Each device that refuses shows its own message with the input caption, and
// start-up stops with the general failure box.
TEST(InputDevicesStartup, EachRefusalShowsItsMessageAndStopsStartup) {
  const struct {
    plat::Fault fault;
    const char* message;
  } cases[] = {
      {plat::Fault::InitInput, "DirectInputオブジェクトの作成に失敗"},
      {plat::Fault::InitKeyboard, "キーボードの初期化に失敗"},
      {plat::Fault::EnumJoysticks, "デバイスの列挙に失敗"},
  };
  for (const auto& c : cases) {
    harness::SceneLog log;
    harness::Harness h;
    plat::ClearFaults();
    plat::ArmFault(c.fault);
    harness::StartOptions options;
    options.app = new harness::TestApp(log);
    EXPECT_FALSE(h.Start(options)) << c.message;
    const auto& boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u) << c.message;
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].caption, "DInput-Error");
    EXPECT_EQ(boxes[1].text, "初期化失敗");
    EXPECT_EQ(boxes[1].caption, "Error");
    EXPECT_FALSE(log.initCalled);
    h.Stop();
  }
  plat::ClearFaults();
}

TEST_F(InputTest, NoControllerAttachedEnumeratesNothingAndSucceeds) {
  Start(0);
  EXPECT_EQ(g_InputDevices.JoystickCount(), 0);
  EXPECT_EQ(g_InputDevices.JoystickState(0), nullptr);
  EXPECT_EQ(g_InputDevices.GetJoystickCaps(0), nullptr);
  Poll();  // nothing to read, nothing to crash
}

TEST_F(InputTest, AControllerThatCannotBeOpenedEndsTheListEarlierOnesStay) {
  plat::ResetHeadlessInput();
  Start(3);
  // Re-run the enumeration with the second controller refusing to open.
  g_InputDevices.Release();
  plat::SetHeadlessJoystickOpenFails(1, true);
  ASSERT_TRUE(g_InputDevices.Init(plat::WindowToken{true}, plat::InstanceToken{true}));
  ASSERT_TRUE(g_InputDevices.InitKeyboard());
  ASSERT_TRUE(g_InputDevices.EnumJoysticks());
  EXPECT_EQ(g_InputDevices.JoystickCount(), 1);
  EXPECT_NE(g_InputDevices.JoystickState(0), nullptr);
  EXPECT_EQ(g_InputDevices.JoystickState(1), nullptr);
  EXPECT_EQ(g_InputDevices.JoystickState(2), nullptr);
  ASSERT_NE(g_InputDevices.GetJoystickCaps(0), nullptr);
  EXPECT_EQ(g_InputDevices.GetJoystickCaps(0)->buttons, 32u);
}

TEST_F(InputTest, ControllersAreReadFromTheFirstPollAndAttachedLaterAreNeverSeen) {
  Start(2);
  ASSERT_EQ(g_InputDevices.JoystickCount(), 2);
  plat::SetHeadlessJoystickAxis(1, 0, -1000);
  plat::SetHeadlessJoystickAxis(1, 1, 700);
  plat::SetHeadlessJoystickButton(1, 31, true);
  plat::SetHeadlessJoystickPov(1, 0, 9000);
  EXPECT_EQ(g_InputDevices.JoystickState(1)->x, 0);  // zeroed until polled
  Poll();
  const plat::JoystickState& s = *g_InputDevices.JoystickState(1);
  EXPECT_EQ(s.x, -1000);
  EXPECT_EQ(s.y, 700);
  EXPECT_EQ(s.buttons[31], 0x80);
  EXPECT_EQ(s.pov[0], 9000u);
  EXPECT_EQ(g_InputDevices.JoystickState(0)->pov[0], plat::kPovCentred);

  plat::SetHeadlessJoystickCount(3);
  Poll();
  EXPECT_EQ(g_InputDevices.JoystickCount(), 2);
}

TEST_F(InputTest, EscReadsDownExactlyWhileHeldAtTheLastPoll) {
  Start();
  EXPECT_FALSE(g_InputDevices.IsKeyDown(1));
  h_.HoldKey(1);
  EXPECT_FALSE(g_InputDevices.IsKeyDown(1));  // not polled yet
  Poll();
  EXPECT_TRUE(g_InputDevices.IsKeyDown(1));
  EXPECT_EQ(g_InputDevices.KeyState()[1], 0x80);
  EXPECT_FALSE(g_InputDevices.IsKeyDown(28));
  h_.ReleaseKey(1);
  EXPECT_TRUE(g_InputDevices.IsKeyDown(1));
  Poll();
  EXPECT_FALSE(g_InputDevices.IsKeyDown(1));
}

// Losing the focus reads every key released; once the window is active again
// the keyboard is acquired on the next poll and keys read on the one after.
TEST_F(InputTest, WithoutFocusEveryKeyReadsReleasedUntilTheWindowIsActiveAgain) {
  Start();
  h_.HoldKey(205);
  h_.HoldKey(56);
  Poll();
  ASSERT_TRUE(g_InputDevices.IsKeyDown(205));

  SetFocus(false);
  Poll();
  for (int code = 0; code < 256; ++code) EXPECT_EQ(g_InputDevices.KeyState()[code], 0) << code;
  Poll();
  EXPECT_FALSE(g_InputDevices.IsKeyDown(205));

  SetFocus(true);
  Poll();
  EXPECT_FALSE(g_InputDevices.IsKeyDown(205));
  Poll();
  EXPECT_TRUE(g_InputDevices.IsKeyDown(205));
  EXPECT_TRUE(g_InputDevices.IsKeyDown(56));
}

// A controller that cannot be read keeps its last state: without the focus,
// and after being unplugged with a direction held.
TEST_F(InputTest, AControllerThatCannotBeReadKeepsItsLastState) {
  Start(1);
  plat::SetHeadlessJoystickAxis(0, 0, -900);
  plat::SetHeadlessJoystickButton(0, 2, true);
  Poll();
  ASSERT_EQ(g_InputDevices.JoystickState(0)->x, -900);

  SetFocus(false);
  plat::SetHeadlessJoystickAxis(0, 0, 0);
  plat::SetHeadlessJoystickButton(0, 2, false);
  Poll();
  EXPECT_EQ(g_InputDevices.JoystickState(0)->x, -900);
  EXPECT_EQ(g_InputDevices.JoystickState(0)->buttons[2], 0x80);
  SetFocus(true);
  Poll();
  EXPECT_EQ(g_InputDevices.JoystickState(0)->x, 0);

  plat::SetHeadlessJoystickAxis(0, 1, 1000);
  Poll();
  plat::SetHeadlessJoystickAttached(0, false);
  plat::SetHeadlessJoystickAxis(0, 1, 0);
  Poll();
  EXPECT_EQ(g_InputDevices.JoystickState(0)->y, 1000);
}

// Release empties the devices but keeps the controller count; a later start
// enumerates afresh, so one process can start and stop many times.
TEST_F(InputTest, ReleaseKeepsTheCountAndTheDevicesStartAgain) {
  Start(2);
  g_InputDevices.Release();
  g_InputDevices.Release();
  EXPECT_EQ(g_InputDevices.JoystickCount(), 2);
  EXPECT_EQ(g_InputDevices.JoystickState(0), nullptr);
  EXPECT_EQ(g_InputDevices.GetJoystickCaps(0), nullptr);
  Poll();  // reads nothing, touches no released device

  h_.Stop();
  Start(1);
  EXPECT_EQ(g_InputDevices.JoystickCount(), 1);
  h_.HoldKey(57);
  Poll();
  EXPECT_TRUE(g_InputDevices.IsKeyDown(57));
}

}  // namespace
