#pragma once
// The headless harness: starts the whole game (or a test application) on the
// headless back end, steps frames without waiting, and reads back what a
// player would see and what the game did.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/application.h"

namespace harness {

// Every field has a default (the strings' {} included), so designated
// initialisers may name any subset of them without a warning.
struct StartOptions {
  // Folder made current before start-up (the main pack and loose files are
  // read from here); "" keeps the current directory.
  std::string dataDir{};
  // The application object; null starts the game's own.
  CApplication* app = nullptr;
  std::uint32_t seed = 1;
  // Game controllers attached at start (the engine enumerates them once).
  int joysticks = 0;
  // Folder the game takes as its own: once the shared resources are loaded
  // from dataDir, everything else is read from here. "" keeps the folder of
  // the test executable.
  std::string programDir{};
  // Stage 0-15 to start in (through the stage intro for stages 0-7), or -1
  // for the title.
  int stage = -1;
  // When set, the run log (screens, sound effects, music) is written here
  // from start-up on.
  std::string logPath{};
  // False: frames are run without writing pixels (see SetDrawing).
  bool draw = true;
};

class Harness {
 public:
  Harness() = default;
  ~Harness() { Stop(); }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // False when start-up failed (its message boxes are recorded).
  bool Start(const StartOptions& options = {});
  // Runs `frames` frames, handling waiting events first each time. Returns
  // false once the program has ended (quit fetched).
  bool Step(int frames = 1);
  // Shuts the framework down and the back end with it; safe to call twice.
  void Stop();
  // For tests that never read pixels: with drawing off every frame runs the
  // same game code and the same device calls, but the rasteriser writes no
  // pixel, so Frame and Pixel show whatever was last drawn. On at each Start.
  void SetDrawing(bool on);

  bool Running() const { return running_; }
  int SceneId() const;
  std::uint32_t Overlay() const;
  std::span<const std::uint32_t> Frame() const;
  std::uint32_t Pixel(int x, int y) const;
  // Asks the window to close, as its close button would.
  void RequestClose();

  // Input, by DirectInput key code and controller button number. A held key
  // or button stays down until released; a pressed one is down for the next
  // frame only. An axis keeps its value (-1000 ... 1000) until set again.
  void HoldKey(int code);
  void ReleaseKey(int code);
  void PressKey(int code);
  void HoldButton(int joystick, int button);
  void ReleaseButton(int joystick, int button);
  void PressButton(int joystick, int button);
  void SetAxis(int joystick, int axis, int value);
  void ReleaseAllInput();

 private:
  void ReleasePressed();

  std::vector<int> pressedKeys_;
  std::vector<std::pair<int, int>> pressedButtons_;
  bool running_ = false;
  bool started_ = false;
  bool frameworkUp_ = false;
  std::string previousDir_;
};

}  // namespace harness
