/*
 * Runs the whole game, or a test application, on the headless back end for one test at a time.
 * Start tears down any earlier run, then sets up the platform, input, run control, folders and
 * start stage before starting the game. Step advances frames, and Stop undoes each of those
 * settings, so the next Start begins from the same state. Keys and buttons that are only pressed
 * are kept in two lists, so Step can lift them after one frame while held ones stay down.
 */
#include "tests/support/harness.h"

#include <cstdio>
#include <string>

#include "enemies/behaviour_table.h"
#include "engine/files/file_system.h"
#include "engine/framework/frame_timer.h"
#include "engine/framework/framework.h"
#include "engine/framework/run_control.h"
#include "engine/graphics/dx_draw.h"
#include "engine/util/app_directory.h"
#include "game/app/entry.h"
#include "game/app/start_point.h"
#include "game/world/spawn_trace.h"
#include "platform/backend.h"
#include "platform/frame_buffer.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/message_box.h"
#include "platform/render/device.h"
#include "platform/system.h"
#include "platform/window.h"

namespace harness {

namespace {

// Tests that build a world by hand, without a harness, run enemies too: the
// behaviour table goes in before the first test starts.
[[maybe_unused]] const bool kBehavioursInstalled = (InstallEnemyBehaviours(), true);

}  // namespace

// Stop comes first, so a second Start on the same harness shuts the earlier game down before the
// back end is set up again.
bool Harness::Start(const StartOptions& options) {
  Stop();
  InstallEnemyBehaviours();
  plat::ClearRecordedMessageBoxes();
  if (!plat::Init(plat::Backend::Headless)) return false;
  plat::ResetHeadlessInput();
  plat::SetHeadlessJoystickCount(options.joysticks);
  // The folder is saved even when dataDir is empty, so Stop can always return to where the test
  // was before Start.
  previousDir_ = plat::CurrentDirectory();
  if (!options.dataDir.empty()) plat::SetCurrentDirectory(options.dataDir);
  g_RunControl.SetSeed(options.seed);
  if (!options.logPath.empty()) g_RunControl.OpenLog(options.logPath);
  // Any test's run can be watched as frame dumps, asked for as the game's
  // scripted-run mode asks for them; frames dumped are always drawn.
  if (std::string error; !g_RunControl.ConfigureDumpsFromEnvironment(&error)) {
    std::fprintf(stderr, "harness: %s\n", error.c_str());
  }
  g_FrameTimer.SetNoWait(true);
  // A program folder such as "/tmp/x" is handed on as "/tmp/x/"; an empty one clears the override.
  CAppDirectory::SetFolderOverride(options.programDir.empty() ? "" : options.programDir + "/");
  SetStartStage(options.stage);
  // While frames are being dumped, rasterising stays on whatever options.draw says, because a
  // dumped frame has to hold real pixels.
  plat::render::SetRasterizing(options.draw || g_RunControl.Dumping());
  // started_ is set before StartGame, so Stop still shuts the back end down when start-up fails;
  // frameworkUp_ follows the result, so a framework and window that never came up are not shut
  // down.
  started_ = true;
  running_ = StartGame(options.app);
  frameworkUp_ = running_;
  return running_;
}

bool Harness::Step(int frames) {
  // The loop ends at the first frame that ends the program, and frames <= 0 runs nothing and
  // returns the current state.
  for (int i = 0; i < frames && running_; ++i) {
    // The trace's frame counter goes up before the step, so spawns made in the first step are
    // counted as frame 1.
    if (g_SpawnTrace) ++g_SpawnTrace->frame;
    running_ = g_Framework.Step();
    // Pressed input is lifted after every frame, so it is seen as down for exactly one frame.
    ReleasePressed();
  }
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
  g_FileSystem.Release();  // the next start opens its main pack afresh
  g_RunControl.Reset();
  SetStartStage(kNoStartStage);
  g_FrameTimer.SetNoWait(false);
  plat::render::SetRasterizing(true);
  CAppDirectory::SetFolderOverride("");
  // Returns to the folder saved by Start, after the back end and all settings have been reset.
  if (!previousDir_.empty()) plat::SetCurrentDirectory(previousDir_);
}

// Dumping keeps rasterising on, as it does in Start.
void Harness::SetDrawing(bool on) { plat::render::SetRasterizing(on || g_RunControl.Dumping()); }

int Harness::SceneId() const { return g_Framework.CurrentSceneId(); }

std::uint32_t Harness::Overlay() const { return g_DXDraw.OverlayColor(); }

std::span<const std::uint32_t> Harness::Frame() const { return plat::FramePixels(); }

std::uint32_t Harness::Pixel(int x, int y) const {
  // The frame is read row by row: (x, y) is at index y * kFrameWidth + x, with no range check, so
  // x and y must lie inside the frame.
  return plat::FramePixels()[static_cast<std::size_t>(y) * plat::kFrameWidth + static_cast<std::size_t>(x)];
}

void Harness::RequestClose() { plat::PostEvent(plat::Event{plat::EventType::CloseRequested}); }

void Harness::HoldKey(int code) {
  // Dropping the key from the pressed list keeps a key pressed earlier in this frame from being
  // lifted at the end of the next step.
  std::erase(pressedKeys_, code);
  plat::SetHeadlessKey(code, true);
}

void Harness::ReleaseKey(int code) {
  std::erase(pressedKeys_, code);
  plat::SetHeadlessKey(code, false);
}

void Harness::PressKey(int code) {
  // The key is only listed when SetHeadlessKey returns true. Pressing the same key twice lists it
  // twice, which only lifts it twice.
  if (plat::SetHeadlessKey(code, true)) pressedKeys_.push_back(code);
}

void Harness::HoldButton(int joystick, int button) {
  std::erase(pressedButtons_, std::make_pair(joystick, button));
  plat::SetHeadlessJoystickButton(joystick, button, true);
}

void Harness::ReleaseButton(int joystick, int button) {
  std::erase(pressedButtons_, std::make_pair(joystick, button));
  plat::SetHeadlessJoystickButton(joystick, button, false);
}

void Harness::PressButton(int joystick, int button) {
  if (plat::SetHeadlessJoystickButton(joystick, button, true)) pressedButtons_.emplace_back(joystick, button);
}

void Harness::SetAxis(int joystick, int axis, int value) { plat::SetHeadlessJoystickAxis(joystick, axis, value); }

void Harness::ReleaseAllInput() {
  pressedKeys_.clear();
  pressedButtons_.clear();
  plat::ReleaseAllHeadlessKeys();
  // Every button and every axis of each attached controller goes back to up and 0, not just the
  // ones this harness set.
  for (int j = 0; j < plat::HeadlessJoystickCount(); ++j) {
    for (int b = 0; b < plat::kJoystickButtons; ++b) plat::SetHeadlessJoystickButton(j, b, false);
    for (int a = 0; a < plat::kJoystickAxes; ++a) plat::SetHeadlessJoystickAxis(j, a, 0);
  }
}

void Harness::ReleasePressed() {
  for (int code : pressedKeys_) plat::SetHeadlessKey(code, false);
  for (const auto& [joystick, button] : pressedButtons_) plat::SetHeadlessJoystickButton(joystick, button, false);
  pressedKeys_.clear();
  pressedButtons_.clear();
}

}  // namespace harness
