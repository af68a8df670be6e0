// The key-configuration screen through the running game: reached from the
// title menu, it takes keys and controller buttons one press at a time,
// applies a finished set, saves on the new button 2 and reverts on Esc.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/framework/framework.h"
#include "game/app/key_config_scene.h"
#include "game/app/scene_id.h"
#include "game/app/title_scene.h"
#include "game/world/key_config_file.h"
#include "game/world/world.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tests/support/process.h"

namespace {

constexpr int kEscape = 1;
constexpr int kDown = 208;
constexpr int kConfirm = 44;
constexpr int kKanji = 148;
// W S A D J K L: up, down, left, right, buttons 0, 1, 2.
constexpr std::array<int, 7> kNewKeys = {17, 31, 30, 32, 36, 37, 38};

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int32_t Field(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::int32_t v = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// The game with a start folder of its own (music pack and "config.dat" when
// asked for) and the generated data as its program folder, brought from the
// title menu's third row to the key-configuration screen.
class KeyConfigFixture {
 public:
  explicit KeyConfigFixture(bool withConfigFile, int joysticks = 0) {
    start_ = demo_data::MakeTempFolder();
    log_ = start_ + "/run.log";
    EXPECT_TRUE(demo_data::CopyInto(start_, {"talvenikbgm.dat", "data/se"}));
    if (withConfigFile) {
      InputConfig keyboard, joystick;
      SetDefaultInputConfigs(keyboard, joystick);
      const auto bytes = EncodeConfigFile(keyboard, joystick);
      EXPECT_TRUE(demo_data::WriteFile(ConfigPath(), bytes.data(), bytes.size()));
    }
    harness::StartOptions options;
    options.dataDir = start_;
    options.programDir = demo_data::Folder();
    options.joysticks = joysticks;
    options.logPath = log_;
    started = h.Start(options);
  }

  std::string ConfigPath() const { return start_ + "/config.dat"; }

  // Runs until `done` holds after a frame; false if not within `limit`.
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (!h.Step()) return false;
      if (done()) return true;
    }
    return false;
  }

  // The key-configuration screen once its updates have begun and the fade
  // has ended; null when it could not be reached.
  CKeyConfigScene* Enter() {
    auto* title = dynamic_cast<CTitleScene*>(g_Framework.Scene());
    if (!title) return nullptr;
    for (int i = 0; i < 60 && title->phase != 4; ++i) {
      h.PressKey(kConfirm);
      h.Step();
    }
    for (int i = 0; i < 2; ++i) {
      h.Step();
      h.PressKey(kDown);
      h.Step();
    }
    h.Step();
    h.PressKey(kConfirm);
    h.Step();
    if (!StepUntil([&] { return h.SceneId() == SceneId::KeyConfig && h.Overlay() >> 24 == 0; }, 300)) return nullptr;
    h.Step();  // one frame with nothing held clears both latches
    return dynamic_cast<CKeyConfigScene*>(g_Framework.Scene());
  }

  int Count(const std::string& line) const {
    int n = 0;
    std::ifstream in(log_);
    for (std::string l; std::getline(in, l);) n += l == line ? 1 : 0;
    return n;
  }

  // Holds a key for two frames and lets go for one.
  void Tap(int code) {
    h.HoldKey(code);
    h.Step(2);
    h.ReleaseKey(code);
    h.Step();
  }
  void TapButton(int button) {
    h.HoldButton(0, button);
    h.Step(2);
    h.ReleaseButton(0, button);
    h.Step();
  }

  harness::Harness h;
  bool started = false;

 private:
  std::string start_;
  std::string log_;
};

TEST(KeyConfigScene, KeysAreTakenOnePressAtATimeAppliedWhenCompleteAndSavedOnTheNewButtonTwo) {
  KeyConfigFixture f(false);
  ASSERT_TRUE(f.started);
  CKeyConfigScene* s = f.Enter();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(f.Count("bgm play data/bgm/password.ogg"), 1);
  EXPECT_EQ(s->keyboardStep, 0);
  EXPECT_EQ(s->joystickStep, 0);
  EXPECT_FALSE(std::filesystem::exists(f.ConfigPath()));

  // The Kanji key is never taken, whatever else it does.
  f.Tap(kKanji);
  EXPECT_EQ(s->keyboardStep, 0);
  EXPECT_EQ(f.Count("se 0"), 0);

  // Holding one key assigns it to up only; a second key pressed while the
  // first is held is ignored.
  f.h.HoldKey(kNewKeys[0]);
  f.h.Step(5);
  EXPECT_EQ(s->keyboardStep, 1);
  EXPECT_EQ(g_World.keyboardConfig.up, kNewKeys[0]);
  EXPECT_EQ(f.Count("se 0"), 1);
  f.h.HoldKey(kNewKeys[1]);
  f.h.Step(3);
  EXPECT_EQ(s->keyboardStep, 1);
  f.h.ReleaseKey(kNewKeys[0]);
  f.h.Step(2);
  EXPECT_EQ(s->keyboardStep, 1) << "a key still held keeps the latch";
  f.h.ReleaseKey(kNewKeys[1]);
  f.h.Step();

  for (std::size_t i = 1; i + 1 < kNewKeys.size(); ++i) f.Tap(kNewKeys[i]);
  EXPECT_EQ(s->keyboardStep, 6);
  // Not applied before the set is complete.
  EXPECT_EQ(g_World.keyboardBinding.Config().up, 200);

  // The last key completes and applies the set; held, it does not save.
  f.h.HoldKey(kNewKeys[6]);
  f.h.Step(4);
  EXPECT_EQ(s->keyboardStep, 7);
  EXPECT_EQ(f.Count("se 0"), 7);
  const InputConfig& applied = g_World.keyboardBinding.Config();
  EXPECT_EQ(applied.up, 17);
  EXPECT_EQ(applied.down, 31);
  EXPECT_EQ(applied.left, 30);
  EXPECT_EQ(applied.right, 32);
  EXPECT_EQ(applied.button[0], 36);
  EXPECT_EQ(applied.button[1], 37);
  EXPECT_EQ(applied.button[2], 38);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::KeyConfig);
  EXPECT_FALSE(std::filesystem::exists(f.ConfigPath()));
  // Z, the old button 0, saves nothing either.
  f.h.ReleaseKey(kNewKeys[6]);
  f.Tap(kConfirm);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::KeyConfig);

  // Released and pressed again, the new button 2 saves and leaves.
  const int stops = f.Count("bgm stop");
  f.h.PressKey(kNewKeys[6]);
  f.h.Step();
  EXPECT_EQ(f.Count("se 4"), 1);
  EXPECT_EQ(f.Count("bgm stop"), stops + 1);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  const auto bytes = ReadBytes(f.ConfigPath());
  ASSERT_EQ(bytes.size(), 96u);
  EXPECT_EQ(static_cast<std::int8_t>(bytes[0]), -1);
  for (std::size_t i = 0; i < kNewKeys.size(); ++i) EXPECT_EQ(Field(bytes, 4 + 4 * i), kNewKeys[i]) << i;
  // The controller's record is saved as it stood.
  EXPECT_EQ(static_cast<std::int8_t>(bytes[48]), 0);
  EXPECT_EQ(Field(bytes, 48 + 20), 0);
  EXPECT_EQ(Field(bytes, 48 + 24), 1);
  EXPECT_EQ(Field(bytes, 48 + 28), 2);
  EXPECT_TRUE(f.StepUntil([&] { return f.h.SceneId() == SceneId::Title; }, 60));
}

TEST(KeyConfigScene, EscRestoresTheStoredFileEvenAfterACompletedSet) {
  KeyConfigFixture f(true);
  ASSERT_TRUE(f.started);
  const auto before = ReadBytes(f.ConfigPath());
  CKeyConfigScene* s = f.Enter();
  ASSERT_NE(s, nullptr);
  for (int key : kNewKeys) f.Tap(key);
  ASSERT_EQ(s->keyboardStep, 7);
  ASSERT_EQ(g_World.keyboardBinding.Config().up, 17);

  f.h.PressKey(kEscape);
  f.h.Step();
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  EXPECT_EQ(f.Count("se 1"), 1);
  EXPECT_EQ(f.Count("se 4"), 0);
  EXPECT_EQ(g_World.keyboardConfig.up, 200);
  EXPECT_EQ(g_World.keyboardConfig.button[2], 30);
  EXPECT_EQ(g_World.keyboardBinding.Config().up, 200);
  EXPECT_EQ(ReadBytes(f.ConfigPath()), before);
}

TEST(KeyConfigScene, EscWithoutAStoredFileKeepsTheAssignmentsMadeSoFar) {
  KeyConfigFixture f(false);
  ASSERT_TRUE(f.started);
  CKeyConfigScene* s = f.Enter();
  ASSERT_NE(s, nullptr);
  f.Tap(kNewKeys[0]);
  f.Tap(kNewKeys[1]);
  f.h.PressKey(kEscape);
  f.h.Step();
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  EXPECT_EQ(g_World.keyboardConfig.up, kNewKeys[0]);
  EXPECT_EQ(g_World.keyboardConfig.down, kNewKeys[1]);
  EXPECT_FALSE(std::filesystem::exists(f.ConfigPath()));
}

TEST(KeyConfigScene, AControllerAssignsThreeButtonsBesideTheKeyboardAndSavesWithItsNewButtonTwo) {
  KeyConfigFixture f(false, 1);
  ASSERT_TRUE(f.started);
  CKeyConfigScene* s = f.Enter();
  ASSERT_NE(s, nullptr);
  // A button and a key in the same frame both count.
  f.h.HoldButton(0, 5);
  f.h.HoldKey(kNewKeys[0]);
  f.h.Step(2);
  f.h.ReleaseButton(0, 5);
  f.h.ReleaseKey(kNewKeys[0]);
  f.h.Step();
  EXPECT_EQ(s->joystickStep, 1);
  EXPECT_EQ(s->keyboardStep, 1);
  // Buttons above 15 are not looked at.
  f.TapButton(20);
  EXPECT_EQ(s->joystickStep, 1);
  f.TapButton(6);
  f.h.HoldButton(0, 7);
  f.h.Step(3);
  EXPECT_EQ(s->joystickStep, 3);
  const InputConfig& applied = g_World.joystickBinding.Config();
  EXPECT_EQ(applied.device, 0);
  EXPECT_EQ(applied.button[0], 5);
  EXPECT_EQ(applied.button[1], 6);
  EXPECT_EQ(applied.button[2], 7);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::KeyConfig);
  f.h.ReleaseButton(0, 7);
  f.h.Step();
  f.h.PressButton(0, 7);
  f.h.Step();
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  EXPECT_EQ(f.Count("se 4"), 1);
  const auto bytes = ReadBytes(f.ConfigPath());
  ASSERT_EQ(bytes.size(), 96u);
  // The keyboard's half-finished record is saved with its one new key.
  EXPECT_EQ(Field(bytes, 4), kNewKeys[0]);
  EXPECT_EQ(Field(bytes, 8), 208);
  EXPECT_EQ(static_cast<std::int8_t>(bytes[48]), 0);
  EXPECT_EQ(Field(bytes, 48 + 20), 5);
  EXPECT_EQ(Field(bytes, 48 + 24), 6);
  EXPECT_EQ(Field(bytes, 48 + 28), 7);
}

TEST(KeyConfigScene, TheCursorsFollowTheStepsAndMoveToTheSaveRowsWhenDone) {
  KeyConfigFixture f(false, 1);
  ASSERT_TRUE(f.started);
  CKeyConfigScene* s = f.Enter();
  ASSERT_NE(s, nullptr);
  // The cursor cell's middle, as it shows at the keyboard's first row.
  auto at = [&](int x, int y) { return f.h.Pixel(x + 20, y + 20); };
  const std::uint32_t mark = at(268, 124);
  EXPECT_EQ(at(416, 124 + 32 * 4), mark);
  f.Tap(kNewKeys[0]);
  EXPECT_NE(at(268, 124), mark);
  EXPECT_EQ(at(268, 156), mark);
  for (int b : {1, 2, 3}) f.TapButton(b);
  EXPECT_EQ(s->joystickStep, 3);
  EXPECT_EQ(at(268, 380), mark);
  EXPECT_NE(at(416, 124 + 32 * 6), mark);
}

}  // namespace
