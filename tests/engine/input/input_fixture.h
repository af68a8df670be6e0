#pragma once
// Starts the engine headless on a test application so the input devices come
// up through the real start-up path; tests then set the headless state and
// poll the devices themselves, one call per frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/framework/application.h"
#include "engine/framework/framework.h"
#include "engine/input/input_binding.h"
#include "engine/input/input_devices.h"
#include "platform/input/headless_input.h"
#include "tests/support/harness.h"
#include "tests/support/test_app.h"

// A screen that polls the devices in every update, as the game's screens do,
// and records which of the watched keys were down, frame by frame.
struct PollLog {
  std::vector<int> watchedKeys;
  std::map<std::uint64_t, std::vector<int>> keysDown;     // frame (from 1) -> watched keys down
  std::map<std::uint64_t, std::vector<int>> buttonsDown;  // frame -> buttons of controller 0
};

class PollingScene : public CScene {
 public:
  explicit PollingScene(PollLog& log) : log_(log) {}
  void Draw() override {}
  void PollInput() override {
    g_InputDevices.PollKeyboard();
    g_InputDevices.PollJoysticks();
  }
  int Update() override {
    PollInput();
    const std::uint64_t frame = g_Framework.FrameCount() + 1;
    auto& keys = log_.keysDown[frame];
    for (int code : log_.watchedKeys) {
      if (g_InputDevices.IsKeyDown(static_cast<std::uint8_t>(code))) keys.push_back(code);
    }
    auto& buttons = log_.buttonsDown[frame];
    if (const plat::JoystickState* s = g_InputDevices.JoystickState(0)) {
      for (int b = 0; b < plat::kJoystickButtons; ++b) {
        if (s->buttons[b]) buttons.push_back(b);
      }
    }
    return 0;
  }

 private:
  PollLog& log_;
};

class PollingApp : public CApplication {
 public:
  explicit PollingApp(PollLog& log) : log_(log) {}
  bool Init() override { return true; }
  void Shutdown() override {}
  CScene* CreateScene(int id) override { return id == 0 ? new PollingScene(log_) : nullptr; }

 private:
  PollLog& log_;
};

class InputTest : public ::testing::Test {
 protected:
  void Start(int joysticks = 0) {
    harness::StartOptions options;
    options.app = new harness::TestApp(log_);
    options.joysticks = joysticks;
    ASSERT_TRUE(h_.Start(options));
  }

  static void Poll() {
    g_InputDevices.PollKeyboard();
    g_InputDevices.PollJoysticks();
  }

  // One frame as the world's input poll runs it.
  static void Frame(CInputBinding& binding) {
    Poll();
    binding.Update();
  }

  static InputConfig KeyboardDefaults() {
    InputConfig c;
    c.device = kInputDeviceKeyboard;
    c.up = 200;
    c.down = 208;
    c.left = 203;
    c.right = 205;
    c.button[0] = 44;
    c.button[1] = 45;
    c.button[2] = 30;
    return c;
  }

  static InputConfig JoystickDefaults(int number = 0) {
    InputConfig c;
    c.device = static_cast<std::int8_t>(number);
    c.button[0] = 0;
    c.button[1] = 1;
    c.button[2] = 2;
    return c;
  }

  harness::SceneLog log_;
  harness::Harness h_;
};
