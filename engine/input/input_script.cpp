/*
 * Turns a script's text into a list of timed input events and plays them into the headless input
 * state. Parser checks one line at a time, enforcing the frame order and the declared controller
 * count, and expands "press" into a down and a later up. Parse replaces the stored events only
 * when every line passes. Load reads the file within a size limit, parses it, and then resets the
 * headless input. BeforeFrame walks the sorted events with the next_ index, so each event is
 * played once.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"

CInputScript g_InputScript;

namespace {

// A script is a small hand-written file; anything larger is a mistake.
constexpr std::uintmax_t kMaxScriptBytes = 16u * 1024u * 1024u;

// Only spaces and tabs separate words, and runs of them collapse: "  10\tdown  a" gives "10",
// "down", "a".
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  // The whole word must be a number: "12x" fails on the end check, and a value out of T's range
  // fails on ec.
  if (text.empty() || text.front() == '+') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

// An optional '-' and at least one digit. This decides whether a key word is a code or a name, so
// "-5" is rejected as a code out of range rather than looked up as a name.
bool IsNumber(std::string_view text) {
  std::size_t i = (!text.empty() && text.front() == '-') ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The index in kAxes: "x" is 0 and "rz" is 5; -1 for any other word.
int AxisNumber(std::string_view name) {
  static constexpr std::string_view kAxes[] = {"x", "y", "z", "rx", "ry", "rz"};
  for (int i = 0; i < 6; ++i) {
    if (name == kAxes[i]) return i;
  }
  return -1;
}

class Parser {
 public:
  explicit Parser(std::string* error) : error_(error) {}

  bool Line(int number, std::string_view text) {
    line_ = number;
    // '#' starts a comment anywhere on the line. A trailing '\r' from a CRLF file is removed after
    // that; otherwise SplitWords would keep it in the last word.
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const std::vector<std::string_view> w = SplitWords(text);
    if (w.empty()) return true;
    if (w[0] == "joysticks") return Joysticks(w);
    std::uint64_t frame = 0;
    // Frames count from 1, so 0 is refused along with anything that is not a number.
    if (!ParseNumber(w[0], frame) || frame == 0) {
      return Fail("expected a frame number from 1 or \"joysticks\", found \"" + std::string(w[0]) + "\"");
    }
    // Equal frames are allowed; only a decrease fails. For example, frame 5 followed by 5 is
    // accepted, and 5 followed by 4 fails.
    if (frame < lastFrame_) {
      return Fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame_) +
                  "; list frames in increasing order");
    }
    // "press" adds its release at frame + 1, which would wrap to 0 for the largest value.
    if (frame == UINT64_MAX) return Fail("frame number too large");
    lastFrame_ = frame;
    seenEvent_ = true;
    if (w.size() < 2) return Fail("expected down, up, press or joy after the frame number");
    if (w[1] == "joy") return JoystickEvent(frame, w);
    return KeyEvent(frame, w);
  }

  std::vector<InputScriptEvent> TakeEvents() {
    // Releases from "press" land one frame later than their line; a stable
    // sort keeps the written order within a frame.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.frame < b.frame; });
    return std::move(events_);
  }
  int Joysticks() const { return joysticks_; }

 private:
  // The message is prefixed with the line being parsed; a null error pointer just gets no text.
  bool Fail(const std::string& message) {
    if (error_) *error_ = "line " + std::to_string(line_) + ": " + message;
    return false;
  }

  bool Joysticks(const std::vector<std::string_view>& w) {
    if (seenJoysticks_) return Fail("\"joysticks\" given twice");
    // Controller numbers are checked against joysticks_ as each line is read, so the count has to
    // be known before any event.
    if (seenEvent_) return Fail("\"joysticks\" must come before the first event");
    int count = 0;
    if (w.size() != 2 || !ParseNumber(w[1], count) || count < 0 || count > CInputScript::kMaxJoysticks) {
      return Fail("expected \"joysticks N\" with N from 0 to " + std::to_string(CInputScript::kMaxJoysticks));
    }
    seenJoysticks_ = true;
    joysticks_ = count;
    return true;
  }

  bool KeyEvent(std::uint64_t frame, const std::vector<std::string_view>& w) {
    const std::string_view action = w[1];
    if (action != "down" && action != "up" && action != "press") {
      return Fail("unknown action \"" + std::string(action) + "\" (expected down, up, press or joy)");
    }
    if (w.size() != 3) return Fail("expected one key after \"" + std::string(action) + "\"");
    int code = 0;
    if (IsNumber(w[2])) {
      if (!ParseNumber(w[2], code) || code < 1 || code > 255) {
        return Fail("key code " + std::string(w[2]) + " is outside 1 to 255");
      }
    } else if (const auto named = plat::dik::KeyFromName(w[2])) {
      code = *named;
    } else {
      return Fail("unknown key \"" + std::string(w[2]) + "\"");
    }
    Add(frame, action, InputScriptEvent::Kind::KeyDown, InputScriptEvent::Kind::KeyUp, 0, code);
    return true;
  }

  bool JoystickEvent(std::uint64_t frame, const std::vector<std::string_view>& w) {
    int joystick = 0;
    // With no "joysticks" line the count stays 0, so every "joy" line fails here.
    if (w.size() < 3 || !ParseNumber(w[2], joystick) || joystick < 0) {
      return Fail("expected a controller number after \"joy\"");
    }
    if (joystick >= joysticks_) {
      return Fail("controller " + std::to_string(joystick) + " is not attached (the script declares " +
                  std::to_string(joysticks_) + " with \"joysticks N\")");
    }
    if (w.size() < 4) return Fail("expected down, up, press or axis after the controller number");
    const std::string_view action = w[3];
    if (action == "axis") {
      // An axis line has exactly six words, as in "30 joy 0 axis x -1000"; its event carries the
      // axis index as code and the position as value.
      if (w.size() != 6) return Fail("expected \"axis x|y|z|rx|ry|rz VALUE\"");
      const int axis = AxisNumber(w[4]);
      if (axis < 0) return Fail("unknown axis \"" + std::string(w[4]) + "\" (expected x, y, z, rx, ry or rz)");
      std::int32_t value = 0;
      if (!ParseNumber(w[5], value) || value < plat::kAxisMin || value > plat::kAxisMax) {
        return Fail("axis value " + std::string(w[5]) + " is outside -1000 to 1000");
      }
      InputScriptEvent e{frame, InputScriptEvent::Kind::Axis, joystick, axis, value, line_};
      events_.push_back(e);
      return true;
    }
    if (action != "down" && action != "up" && action != "press") {
      return Fail("unknown controller action \"" + std::string(action) + "\" (expected down, up, press or axis)");
    }
    int button = 0;
    // Exactly five words: frame, "joy", controller, action, button.
    if (w.size() != 5 || !ParseNumber(w[4], button) || button < 0 || button >= plat::kJoystickButtons) {
      return Fail("expected one button number from 0 to 31 after \"" + std::string(action) + "\"");
    }
    Add(frame, action, InputScriptEvent::Kind::ButtonDown, InputScriptEvent::Kind::ButtonUp, joystick, button);
    return true;
  }

  // "down" and "up" give one event at the line's frame. "press" gives both: "10 press a" becomes a
  // down at 10 and an up at 11.
  void Add(std::uint64_t frame, std::string_view action, InputScriptEvent::Kind down, InputScriptEvent::Kind up,
           int joystick, int code) {
    if (action == "down" || action == "press") events_.push_back({frame, down, joystick, code, 0, line_});
    if (action == "up") events_.push_back({frame, up, joystick, code, 0, line_});
    if (action == "press") events_.push_back({frame + 1, up, joystick, code, 0, line_});
  }

  std::string* error_;
  int line_ = 0;
  std::uint64_t lastFrame_ = 0;
  bool seenEvent_ = false;
  bool seenJoysticks_ = false;
  int joysticks_ = 0;
  std::vector<InputScriptEvent> events_;
};

}  // namespace

// Lines are split on '\n' and numbered from 1; a final newline adds no empty line. Any failure
// returns before events_ is replaced.
bool CInputScript::Parse(std::string_view text, std::string* error) {
  Parser parser(error);
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    ++number;
    // The line is refused outright if it contains a NUL byte.
    if (line.find('\0') != std::string_view::npos) {
      if (error) *error = "line " + std::to_string(number) + ": contains a NUL byte";
      return false;
    }
    if (!parser.Line(number, line)) return false;
    start = end + 1;
  }
  events_ = parser.TakeEvents();
  joysticks_ = parser.Joysticks();
  // Playback restarts from the first event of the new script.
  next_ = 0;
  return true;
}

bool CInputScript::Load(const std::string& path, std::string* error) {
  // Binary mode keeps the '\r' characters, which Parser::Line strips itself.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  char chunk[4096];
  std::uintmax_t total = 0;
  // The last, partial chunk makes read() return false but leaves gcount() above 0, so it is still
  // appended; the next read returns 0 bytes and ends the loop.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    total += static_cast<std::uintmax_t>(file.gcount());
    // The size is checked before the chunk is appended, so the text never grows past the limit.
    if (total > kMaxScriptBytes) {
      if (error) *error = path + " is larger than 16 MB";
      return false;
    }
    text.write(chunk, file.gcount());
  }
  // At the end of the file eofbit and failbit are set; only badbit means the read itself failed.
  if (file.bad()) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::string message;
  if (!Parse(text.str(), &message)) {
    if (error) *error = path + ": " + message;
    return false;
  }
  // The headless state is touched only after a successful parse.
  plat::ResetHeadlessInput();
  plat::SetHeadlessJoystickCount(joysticks_);
  return true;
}

// Only the script is dropped; the headless input keeps whatever the played events left there.
void CInputScript::Clear() {
  events_.clear();
  joysticks_ = 0;
  next_ = 0;
}

void CInputScript::BeforeFrame(std::uint64_t frame) {
  // Every due event is played, so a call that skips frames catches up in order. With events at
  // frames 10 and 11, BeforeFrame(12) plays both.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const InputScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case InputScriptEvent::Kind::KeyDown:
        plat::SetHeadlessKey(e.code, true);
        break;
      case InputScriptEvent::Kind::KeyUp:
        plat::SetHeadlessKey(e.code, false);
        break;
      case InputScriptEvent::Kind::ButtonDown:
        plat::SetHeadlessJoystickButton(e.joystick, e.code, true);
        break;
      case InputScriptEvent::Kind::ButtonUp:
        plat::SetHeadlessJoystickButton(e.joystick, e.code, false);
        break;
      case InputScriptEvent::Kind::Axis:
        plat::SetHeadlessJoystickAxis(e.joystick, e.code, e.value);
        break;
    }
  }
}
