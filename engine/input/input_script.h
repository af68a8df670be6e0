#pragma once
// Input scripts of the scripted-run mode: a text file that says in which
// frames keys and controller buttons go down and up, played into the headless
// input state at the start of each frame. The format is described in
// docs/input-scripts.md.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct InputScriptEvent {
  enum class Kind : std::uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp, Axis };
  std::uint64_t frame = 0;  // from 1: applied before the frame runs
  Kind kind = Kind::KeyDown;
  int joystick = 0;        // buttons and axes
  int code = 0;            // key code, button number or axis number
  std::int32_t value = 0;  // axes
  int line = 0;
};

class CInputScript {
 public:
  static constexpr int kMaxJoysticks = 16;

  // Reads and checks a whole script; on any fault returns false with a message
  // naming the line and leaves the script it had.
  bool Parse(std::string_view text, std::string* error);
  // Parse of a file, then attaches the script's controllers to the headless
  // input state and releases every key there.
  bool Load(const std::string& path, std::string* error);
  void Clear();

  bool Active() const { return !events_.empty() || joysticks_ > 0; }
  int Joysticks() const { return joysticks_; }
  const std::vector<InputScriptEvent>& Events() const { return events_; }

  // Plays every event of frames up to `frame` not played yet.
  void BeforeFrame(std::uint64_t frame);

 private:
  std::vector<InputScriptEvent> events_;
  int joysticks_ = 0;
  std::size_t next_ = 0;
};

extern CInputScript g_InputScript;
