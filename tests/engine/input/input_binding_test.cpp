/*
 * Checks how CInputBinding turns polled device state into per-frame counters: each test starts the
 * engine through InputTest, sets headless keys, buttons or axes, then calls Frame, one poll
 * followed by Update, and reads Horizontal, Vertical and Button. Direction counters are signed
 * frame counts and button counters unsigned ones; both restart when the input changes and when the
 * map is reset or reconfigured.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "engine/input/input_binding.h"
#include "engine/input/input_devices.h"
#include "platform/input/headless_input.h"
#include "tests/engine/input/input_fixture.h"

namespace {

// The offsets pin the record: a one-byte device whose next three bytes read zero, up at 4, right
// at 16, and button[6] in the last four bytes, so a -1 code shows as 0xFF at 44 and 47.
TEST(InputConfigLayout, IsTheFortyEightByteRecordOfTheConfigFile) {
  EXPECT_EQ(sizeof(InputConfig), 48u);
  InputConfig c;
  c.device = kInputDeviceKeyboard;
  c.up = 200;
  c.right = 205;
  c.button[6] = -1;
  unsigned char bytes[48];
  std::memcpy(bytes, &c, sizeof bytes);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
  EXPECT_EQ(bytes[4], 200);
  EXPECT_EQ(bytes[16], 205);
  EXPECT_EQ(bytes[44], 0xFF);
  EXPECT_EQ(bytes[47], 0xFF);
}

TEST_F(InputTest, KeyboardDirectionsCountSignedFramesAndRestartOnReversal) {
  Start();
  CInputBinding b;
  b.SetConfig(KeyboardDefaults());
  h_.HoldKey(203);
  std::vector<int> seen;
  // Each frame with left (203) held adds one step: -1, -2, -3; switching to right then restarts at
  // +1 instead of counting up from -3.
  for (int i = 0; i < 3; ++i) {
    Frame(b);
    seen.push_back(b.Horizontal());
  }
  EXPECT_EQ(seen, (std::vector<int>{-1, -2, -3}));
  h_.ReleaseKey(203);
  h_.HoldKey(205);
  Frame(b);
  EXPECT_EQ(b.Horizontal(), 1);
  Frame(b);
  EXPECT_EQ(b.Horizontal(), 2);
  h_.ReleaseKey(205);
  Frame(b);
  EXPECT_EQ(b.Horizontal(), 0);

  h_.HoldKey(200);
  Frame(b);
  EXPECT_EQ(b.Vertical(), -1);
  h_.ReleaseKey(200);
  // Up is released and down held before one poll, so the vertical counter jumps from -1 straight
  // to +1.
  h_.HoldKey(208);
  Frame(b);
  EXPECT_EQ(b.Vertical(), 1);
  EXPECT_EQ(b.Horizontal(), 0);
}

TEST_F(InputTest, LeftBeatsRightAndUpBeatsDown) {
  Start(1);
  CInputBinding keys;
  keys.SetConfig(KeyboardDefaults());
  h_.HoldKey(203);
  h_.HoldKey(205);
  h_.HoldKey(200);
  h_.HoldKey(208);
  // After two frames with all four keys held, both axes read -2: left and up win instead of
  // cancelling.
  Frame(keys);
  Frame(keys);
  EXPECT_EQ(keys.Horizontal(), -2);
  EXPECT_EQ(keys.Vertical(), -2);
}

TEST_F(InputTest, ButtonsCountWhileHeldAndResetOnRelease) {
  Start(1);
  CInputBinding keys, pad;
  keys.SetConfig(KeyboardDefaults());
  pad.SetConfig(JoystickDefaults(0));
  h_.HoldKey(44);
  h_.HoldButton(0, 1);
  std::vector<unsigned> keyCounts, padCounts;
  for (int i = 0; i < 3; ++i) {
    // One poll feeds both maps, so the keyboard map (key 44 as button 0) and the controller map
    // (button 1) count the same frames.
    Poll();
    keys.Update();
    pad.Update();
    keyCounts.push_back(keys.Button(0));
    padCounts.push_back(pad.Button(1));
  }
  EXPECT_EQ(keyCounts, (std::vector<unsigned>{1, 2, 3}));
  EXPECT_EQ(padCounts, (std::vector<unsigned>{1, 2, 3}));
  // Each map reads only its own device.
  EXPECT_EQ(keys.Button(1), 0u);
  EXPECT_EQ(pad.Button(0), 0u);
  h_.ReleaseKey(44);
  h_.ReleaseButton(0, 1);
  Poll();
  keys.Update();
  pad.Update();
  EXPECT_EQ(keys.Button(0), 0u);
  EXPECT_EQ(pad.Button(1), 0u);
  EXPECT_EQ(keys.Button(7), 0u);
  EXPECT_EQ(keys.Button(-1), 0u);
}

// -500 ... +500 inclusive is centred; below is left or up, above right or down.
TEST_F(InputTest, ControllerStickHasADeadZoneOfFiveHundred) {
  Start(1);
  const struct {
    int value;
    int step;
  } cases[] = {{-1000, -1}, {-501, -1}, {-500, 0}, {0, 0}, {500, 0}, {501, 1}, {1000, 1}};
  for (const auto& c : cases) {
    // A fresh map per case starts its counter at zero, so after one frame -501 reads -1 and 500
    // reads 0.
    CInputBinding b;
    b.SetConfig(JoystickDefaults(0));
    h_.SetAxis(0, 0, c.value);
    h_.SetAxis(0, 1, c.value);
    Frame(b);
    EXPECT_EQ(b.Horizontal(), c.step) << c.value;
    EXPECT_EQ(b.Vertical(), c.step) << c.value;
  }
  // The stick steers a controller map whatever its direction fields say, and
  // keys do not.
  CInputBinding b;
  InputConfig c = JoystickDefaults(0);
  // A key code in a controller map's left field is not read: holding key 203 with the stick
  // centred still gives 0.
  c.left = 203;
  b.SetConfig(c);
  h_.SetAxis(0, 0, 0);
  h_.HoldKey(203);
  Frame(b);
  EXPECT_EQ(b.Horizontal(), 0);
}

TEST_F(InputTest, AControllerNumberThatNamesNoAttachedControllerReadsNothing) {
  Start(1);
  InputConfig stored = JoystickDefaults(1);
  CInputBinding b;
  b.SetConfig(stored);
  EXPECT_EQ(stored.device, 1);  // the caller's record keeps its number
  // Only controller 0 is attached, so the stored copy becomes device none with buttons 1 and 2
  // cleared.
  EXPECT_EQ(b.Config().device, kInputDeviceNone);
  EXPECT_EQ(b.Config().button[1], 0);
  EXPECT_EQ(b.Config().button[2], 0);
  h_.HoldButton(0, 0);
  h_.HoldButton(0, 1);
  h_.SetAxis(0, 0, -1000);
  for (int i = 0; i < 3; ++i) Frame(b);
  EXPECT_EQ(b.Horizontal(), 0);
  for (int i = 0; i < kInputButtons; ++i) EXPECT_EQ(b.Button(i), 0u) << i;

  InputConfig none;
  none.device = kInputDeviceNone;
  none.button[0] = 44;
  b.SetConfig(none);
  h_.HoldKey(44);
  Frame(b);
  EXPECT_EQ(b.Button(0), 0u);
}

TEST_F(InputTest, UnassignedCodesKeepTheirCounters) {
  Start(1);
  CInputBinding b;
  InputConfig c = KeyboardDefaults();
  // With right set to -1, holding left for three frames keeps the horizontal counter at 0: an axis
  // with an unassigned end never counts.
  c.right = -1;
  c.button[1] = -1;
  b.SetConfig(c);
  h_.HoldKey(203);
  h_.HoldKey(45);
  for (int i = 0; i < 3; ++i) Frame(b);
  EXPECT_EQ(b.Horizontal(), 0);
  EXPECT_EQ(b.Button(1), 0u);
  h_.HoldKey(200);
  Frame(b);
  EXPECT_EQ(b.Vertical(), -1);  // the other axis still works
}

// Codes past the key state or the 32 button bytes come only from a
// hand-edited "config.dat"; they count as unassigned and read nothing.
TEST_F(InputTest, CodesPastTheDeviceStateCountAsUnassigned) {
  Start(1);
  CInputBinding keys;
  InputConfig c = KeyboardDefaults();
  c.left = 256;
  c.up = INT_MAX;
  c.button[0] = 300;
  c.button[1] = 255;
  keys.SetConfig(c);
  for (int code = 0; code < 256; ++code) h_.HoldKey(code);
  Frame(keys);
  Frame(keys);
  EXPECT_EQ(keys.Horizontal(), 0);
  EXPECT_EQ(keys.Vertical(), 0);
  EXPECT_EQ(keys.Button(0), 0u);
  // Every key is held for two frames, yet only button 1, whose 255 lies inside the key state,
  // counts; 256, INT_MAX and 300 read nothing.
  EXPECT_EQ(keys.Button(1), 2u);  // 255 is a real code
  EXPECT_FALSE(keys.IsKeyDown(256));
  EXPECT_FALSE(keys.IsKeyDown(-1));
  EXPECT_TRUE(keys.IsKeyDown(255));

  CInputBinding pad;
  InputConfig p = JoystickDefaults(0);
  p.button[0] = 32;
  p.button[1] = 1000;
  p.button[2] = 31;
  pad.SetConfig(p);
  for (int button = 0; button < 32; ++button) h_.HoldButton(0, button);
  Frame(pad);
  // Codes 32 and 1000 lie past the 32 button bytes and read 0; 31, the last valid index, counts
  // the one frame.
  EXPECT_EQ(pad.Button(0), 0u);
  EXPECT_EQ(pad.Button(1), 0u);
  EXPECT_EQ(pad.Button(2), 1u);
}

TEST_F(InputTest, SetConfigAndResetCountersRestartEveryCounter) {
  Start();
  CInputBinding b;
  b.SetConfig(KeyboardDefaults());
  h_.HoldKey(203);
  h_.HoldKey(30);
  Frame(b);
  Frame(b);
  ASSERT_EQ(b.Horizontal(), -2);
  // ResetCounters and SetConfig each zero every counter: the Frame between them counts 1,
  // SetConfig clears it, and the next Frame starts again from 1.
  b.ResetCounters();
  EXPECT_EQ(b.Horizontal(), 0);
  EXPECT_EQ(b.Button(2), 0u);
  Frame(b);
  b.SetConfig(KeyboardDefaults());
  EXPECT_EQ(b.Horizontal(), 0);
  EXPECT_EQ(b.Button(2), 0u);
  Frame(b);
  EXPECT_EQ(b.Horizontal(), -1);
  EXPECT_EQ(b.Button(2), 1u);
}

// The harness's one-frame press: a screen that polls sees it in the next
// frame only; a held key stays until released.
TEST(InputHarness, APressLastsOneFrameAndAHoldUntilReleased) {
  PollLog log;
  log.watchedKeys = {44, 45};
  harness::Harness h;
  harness::StartOptions options;
  options.app = new PollingApp(log);
  options.joysticks = 1;
  ASSERT_TRUE(h.Start(options));
  h.Step(2);  // the first screen's updates begin in frame 2
  h.PressKey(44);
  h.PressButton(0, 2);
  h.HoldKey(45);
  // A press made before a Step shows in the next frame only, frame 3 here; key 45, held for frames
  // 3 to 5 and released before frame 6, is gone in frame 6.
  h.Step(3);  // frames 3, 4, 5
  h.ReleaseKey(45);
  h.Step(1);
  EXPECT_EQ(log.keysDown[2], std::vector<int>{});
  EXPECT_EQ(log.keysDown[3], (std::vector<int>{44, 45}));
  EXPECT_EQ(log.buttonsDown[3], std::vector<int>{2});
  EXPECT_EQ(log.keysDown[4], std::vector<int>{45});
  EXPECT_EQ(log.buttonsDown[4], std::vector<int>{});
  EXPECT_EQ(log.keysDown[5], std::vector<int>{45});
  EXPECT_EQ(log.keysDown[6], std::vector<int>{});
}

}  // namespace
