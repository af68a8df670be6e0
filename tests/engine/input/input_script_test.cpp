/*
 * Exercises CInputScript, which parses frame-numbered key, button and axis events and plays them
 * into the headless input state before each frame. Parse is checked for the events it yields and
 * for the error text of each malformed line; then a global script is stepped through a polling
 * screen, Load is tried on files, and the game binary is run with good and bad scripts given
 * through environment variables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "platform/input/headless_input.h"
#include "tests/engine/input/input_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/process.h"

namespace {

using Kind = InputScriptEvent::Kind;

TEST(InputScript, AGoodScriptListsItsEventsInFrameOrder) {
  CInputScript script;
  std::string error;
  // The script mixes CRLF and LF endings, a blank line, trailing # comments, leading spaces and a
  // tab, key names in any case (Right, RIGHT) and bare codes (45), and ends without a newline.
  ASSERT_TRUE(
      script.Parse("# walk right, jump once, fire from the pad\r\n"
                   "joysticks 2\n"
                   "\n"
                   "10 down Right      # held\n"
                   "10 press z\n"
                   "11 down 45\n"
                   "  40\tup RIGHT\n"
                   "50 joy 1 press 3\n"
                   "50 joy 0 axis x -1000\n"
                   "51 joy 1 down 31\n"
                   "60 press Digit1\n"
                   "60 down Esc",
                   &error))
      << error;
  EXPECT_EQ(script.Joysticks(), 2);
  struct Expected {
    std::uint64_t frame;
    Kind kind;
    int joystick;
    int code;
    int value;
  };
  // Each press becomes a down at its frame and an up at the next: press z at 10 gives KeyUp 44 at
  // 11, joy 1 press 3 at 50 gives ButtonUp at 51, and these releases come before the events
  // written for that next frame. Axis x is code 0; key events carry controller 0.
  const std::vector<Expected> expected = {
      {10, Kind::KeyDown, 0, 205, 0}, {10, Kind::KeyDown, 0, 44, 0}, {11, Kind::KeyUp, 0, 44, 0},
      {11, Kind::KeyDown, 0, 45, 0},  {40, Kind::KeyUp, 0, 205, 0},  {50, Kind::ButtonDown, 1, 3, 0},
      {50, Kind::Axis, 0, 0, -1000},  {51, Kind::ButtonUp, 1, 3, 0}, {51, Kind::ButtonDown, 1, 31, 0},
      {60, Kind::KeyDown, 0, 2, 0},   {60, Kind::KeyDown, 0, 1, 0},  {61, Kind::KeyUp, 0, 2, 0},
  };
  ASSERT_EQ(script.Events().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const InputScriptEvent& e = script.Events()[i];
    EXPECT_EQ(e.frame, expected[i].frame) << i;
    EXPECT_EQ(e.kind, expected[i].kind) << i;
    EXPECT_EQ(e.joystick, expected[i].joystick) << i;
    EXPECT_EQ(e.code, expected[i].code) << i;
    EXPECT_EQ(e.value, expected[i].value) << i;
  }
}

// Frame numbers are unsigned decimals above 0 that never decrease, blank lines still count in the
// line number, a script without a joysticks line attaches no controller, and joysticks may appear
// once, before any event.
TEST(InputScript, AMalformedScriptIsRefusedNamingTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"10 down Z\n0 down X", "line 2: expected a frame number"},
      {"ten down Z", "line 1: expected a frame number"},
      {"-3 down Z", "line 1: expected a frame number"},
      {"+3 down Z", "line 1: expected a frame number"},
      {"99999999999999999999999 down Z", "line 1: expected a frame number"},
      {"10 down Z\n\n5 up Z", "line 3: frame 5 comes after frame 10"},
      {"10", "line 1: expected down, up, press or joy"},
      {"10 hold Z", "line 1: unknown action \"hold\""},
      {"10 down", "line 1: expected one key"},
      {"10 down Z X", "line 1: expected one key"},
      {"10 down Zed", "line 1: unknown key \"Zed\""},
      {"10 down 0", "line 1: key code 0 is outside 1 to 255"},
      {"10 down 256", "line 1: key code 256 is outside 1 to 255"},
      {"10 down -4", "line 1: key code -4 is outside 1 to 255"},
      {"10 joy 0 down 1", "line 1: controller 0 is not attached"},
      {"joysticks 1\n10 joy 1 down 1", "line 2: controller 1 is not attached"},
      {"joysticks 1\n10 joy x down 1", "line 2: expected a controller number"},
      {"joysticks 1\n10 joy 0 down 32", "line 2: expected one button number from 0 to 31"},
      {"joysticks 1\n10 joy 0 down", "line 2: expected one button number"},
      {"joysticks 1\n10 joy 0 spin 1", "line 2: unknown controller action \"spin\""},
      {"joysticks 1\n10 joy 0 axis w 5", "line 2: unknown axis \"w\""},
      {"joysticks 1\n10 joy 0 axis x 1001", "line 2: axis value 1001 is outside -1000 to 1000"},
      {"joysticks 1\n10 joy 0 axis x", "line 2: expected \"axis x|y|z|rx|ry|rz VALUE\""},
      {"joysticks 17", "line 1: expected \"joysticks N\" with N from 0 to 16"},
      {"joysticks", "line 1: expected \"joysticks N\""},
      {"joysticks 1\njoysticks 1", "line 2: \"joysticks\" given twice"},
      {"10 down Z\njoysticks 1", "line 2: \"joysticks\" must come before the first event"},
  };
  for (const auto& c : cases) {
    CInputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, &error)) << c.text;
    // rfind at position 0 tests that the error begins with the expected text, which may be
    // followed by more.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "script: " << c.text << "\nerror: " << error;
    EXPECT_TRUE(script.Events().empty());
  }
  // A NUL inside a line is refused, not cut short.
  CInputScript script;
  std::string error;
  // The view spans 22 bytes so the NUL and the junk after it reach the parser; as a C string the
  // text would end at the NUL.
  EXPECT_FALSE(script.Parse(std::string_view("10 down Z\n11 up Z\0junk", 22), &error));
  EXPECT_EQ(error, "line 2: contains a NUL byte");
}

// Events take effect at the start of their frame, before the screens poll.
TEST(InputScript, EventsReachTheScreensInTheirFrame) {
  PollLog log;
  log.watchedKeys = {44, 205};
  harness::Harness h;
  harness::StartOptions options;
  options.app = new PollingApp(log);
  options.joysticks = 1;
  ASSERT_TRUE(h.Start(options));
  std::string error;
  ASSERT_TRUE(
      g_InputScript.Parse("joysticks 1\n"
                          "3 down Right\n"
                          "4 press Z\n"
                          "5 joy 0 down 7\n"
                          "6 up Right\n"
                          "6 joy 0 up 7\n",
                          &error))
      << error;
  // Each logged frame is FrameCount()+1 at update time: Right held at 3 shows in frames 3 to 5,
  // press Z only in 4, button 7 only in 5, and both ups at 6 leave frame 6 empty.
  h.Step(7);
  // g_InputScript is global, so clearing it keeps its events from reaching later tests.
  g_InputScript.Clear();
  EXPECT_EQ(log.keysDown[2], std::vector<int>{});
  EXPECT_EQ(log.keysDown[3], std::vector<int>{205});
  EXPECT_EQ(log.keysDown[4], (std::vector<int>{44, 205}));
  EXPECT_EQ(log.keysDown[5], std::vector<int>{205});
  EXPECT_EQ(log.buttonsDown[5], std::vector<int>{7});
  EXPECT_EQ(log.keysDown[6], std::vector<int>{});
  EXPECT_EQ(log.buttonsDown[6], std::vector<int>{});
}

TEST(InputScript, LoadAttachesTheScriptsControllersAndRefusesAMissingFile) {
  const std::string dir = harness::MakeTempDir("talvenik-input-");
  ASSERT_FALSE(dir.empty());
  const std::string path = dir + "/run.txt";
  std::ofstream(path) << "joysticks 3\n2 down Enter\n";
  plat::SetHeadlessKey(57, true);
  CInputScript script;
  std::string error;
  ASSERT_TRUE(script.Load(path, &error)) << error;
  EXPECT_EQ(plat::HeadlessJoystickCount(), 3);
  // Load attaches the three controllers the script names and clears key 57, which was held before
  // it.
  EXPECT_FALSE(plat::HeadlessKeyDown(57));
  script.BeforeFrame(1);
  EXPECT_FALSE(plat::HeadlessKeyDown(28));
  // BeforeFrame(n) applies the events of frame n, so Enter (28) is down only after frame 2 is
  // applied.
  script.BeforeFrame(2);
  EXPECT_TRUE(plat::HeadlessKeyDown(28));

  EXPECT_FALSE(script.Load(dir + "/missing.txt", &error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

// The game itself: a bad script stops it before start-up with the line named;
// a good one runs, headless or in a window (where, without a display, the
// game stops as it would without a script).
TEST(InputScript, TheGameRefusesABadScriptAndRunsAGoodOne) {
  const std::string game = build_paths::BinaryDir() + "/talvenik_e";
  const std::string dir = harness::MakeTempDir("talvenik-input-");
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir + "/bad.txt") << "1 down Z\n2 down Banana\n";
  std::ofstream(dir + "/good.txt") << "1 down Z\n2 up Z\n";

  auto result = harness::RunProcess(
      game, {}, {{"TALVENIK_HEADLESS", "1"}, {"TALVENIK_FRAMES", "3"}, {"TALVENIK_INPUT", dir + "/bad.txt"}}, dir);
  // A refused script ends the game with exit code 2 and the file and line named.
  EXPECT_EQ(result.exitCode, 2) << result.output;
  EXPECT_NE(result.output.find("bad.txt: line 2: unknown key \"Banana\""), std::string::npos) << result.output;

  // Without headless mode and with DISPLAY empty the game exits 1 on the display failure, as it
  // would without a script.
  result = harness::RunProcess(game, {}, {{"TALVENIK_INPUT", dir + "/good.txt"}, {"DISPLAY", ""}}, dir);
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("cannot open a display"), std::string::npos) << result.output;

  result = harness::RunProcess(
      game, {}, {{"TALVENIK_HEADLESS", "1"}, {"TALVENIK_FRAMES", "3"}, {"TALVENIK_INPUT", dir + "/good.txt"}}, dir);
  // A good script in headless mode runs its three frames and exits 0.
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
