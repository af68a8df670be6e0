#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/input/input_devices.h"
#include "platform/backend.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/sdl/sdl_window.h"
#include "platform/window.h"

namespace {

constexpr const char* kTitle = "talvenik-input-test";

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
  }
  return out;
}

// Handles the window's events the way the frame loop does.
void Pump() {
  while (plat::PeekEvent()) {
    plat::Event event;
    if (!plat::GetEvent(event)) return;
    plat::DispatchEvent(event);
  }
}

// Polls until `done` holds or `tries` polls ten milliseconds apart have passed.
template <typename Done>
bool WaitFor(Done done, int tries = 100) {
  for (int i = 0; i < tries; ++i) {
    Pump();
    g_InputDevices.PollKeyboard();
    if (done()) return true;
    SDL_Delay(10);
  }
  return false;
}

bool HasFocus() {
  return plat::MainWindowHasFocus() && (SDL_GetWindowFlags(plat::sdl::MainWindow()) & SDL_WINDOW_INPUT_FOCUS);
}

// Other tests open windows on the same display and may take the focus, so
// the window asks for it again whenever it has lost it.
bool EnsureFocus(const std::string& window) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (WaitFor(HasFocus, 1)) return true;
    Shell("xdotool windowfocus --sync " + window + " 2>/dev/null");
    if (WaitFor(HasFocus, 50)) return true;
  }
  return false;
}

// A real key press in a real window, sent through the X server, reaches the
// keyboard state under its DirectInput code, alone, and leaves it on release.
TEST(SdlInput, RealKeyPressesReachTheKeyStateUnderTheirCodes) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  std::string error;
  ASSERT_TRUE(plat::Init(plat::Backend::Sdl, &error)) << error;
  plat::WindowDesc desc;
  desc.title = kTitle;
  ASSERT_TRUE(plat::CreateMainWindow(desc));
  plat::ShowMainWindow();
  ASSERT_TRUE(g_InputDevices.Init(plat::WindowToken{true}, plat::InstanceToken{true}));
  ASSERT_TRUE(g_InputDevices.InitKeyboard());
  ASSERT_TRUE(g_InputDevices.EnumJoysticks());  // no controllers under Xvfb: still succeeds

  const std::string id = Shell(std::string("xdotool search --sync --onlyvisible --name '^") + kTitle + "$' | head -n1");
  ASSERT_FALSE(id.empty()) << "xdotool found no window";
  const std::string window = id.substr(0, id.find('\n'));
  Shell("xdotool windowactivate --sync " + window + " 2>/dev/null");

  const struct {
    const char* keysym;
    int code;
  } cases[] = {{"Escape", 1},     {"Return", 28}, {"Alt_L", 56}, {"z", 44},      {"x", 45},     {"a", 30},
               {"Left", 203},     {"Right", 205}, {"Up", 200},   {"Down", 208},  {"space", 57}, {"1", 2},
               {"KP_Enter", 156}, {"Home", 199},  {"F11", 87},   {"Delete", 211}};
  for (const auto& c : cases) {
    const auto isDown = [&] { return g_InputDevices.IsKeyDown(static_cast<std::uint8_t>(c.code)); };
    bool down = false;
    std::string others;
    for (int attempt = 0; attempt < 3 && !down; ++attempt) {
      ASSERT_TRUE(EnsureFocus(window)) << "the window never got the focus";
      Shell(std::string("xdotool keydown --window ") + window + " " + c.keysym);
      down = WaitFor(isDown);
      others.clear();
      for (int k = 0; k < plat::kKeyStateSize; ++k) {
        if (k != c.code && g_InputDevices.KeyState()[k]) others += std::to_string(k) + " ";
      }
      // A busy X server can drop a release sent while the focus moves: send
      // it again until the key is up, so it cannot linger into the next case.
      for (int release = 0; release < 3; ++release) {
        Shell(std::string("xdotool keyup --window ") + window + " " + c.keysym);
        if (WaitFor([&] { return !isDown(); })) break;
      }
    }
    EXPECT_TRUE(down) << c.keysym;
    EXPECT_EQ(others, "") << c.keysym;
    EXPECT_FALSE(isDown()) << c.keysym;
  }

  g_InputDevices.Release();
  plat::DestroyMainWindow();
  plat::Shutdown();
}

// A script watched in a real window: the keys it sets are what the game
// reads, with or without the window's focus, and the real keyboard is not.
TEST(SdlInput, ScriptedInputIsReadInARealWindowWithoutItsFocus) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  std::string error;
  ASSERT_TRUE(plat::Init(plat::Backend::Sdl, &error)) << error;
  plat::SetScriptedInput(true);
  plat::ResetHeadlessInput();
  plat::WindowDesc desc;
  desc.title = kTitle;
  ASSERT_TRUE(plat::CreateMainWindow(desc));  // never shown, so never focused
  ASSERT_TRUE(g_InputDevices.Init(plat::WindowToken{true}, plat::InstanceToken{true}));
  ASSERT_TRUE(g_InputDevices.InitKeyboard());

  plat::SetHeadlessKey(44, true);
  Pump();
  g_InputDevices.PollKeyboard();
  EXPECT_TRUE(g_InputDevices.IsKeyDown(44));
  plat::SetHeadlessKey(44, false);
  g_InputDevices.PollKeyboard();
  EXPECT_FALSE(g_InputDevices.IsKeyDown(44));

  g_InputDevices.Release();
  plat::DestroyMainWindow();
  plat::Shutdown();
  plat::SetScriptedInput(false);
  plat::ResetHeadlessInput();
}

}  // namespace
