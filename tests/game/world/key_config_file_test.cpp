#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "game/world/key_config_file.h"

namespace {

// What a save of the built-in maps writes, byte for byte.
const std::array<std::uint8_t, 96> kDefaultFile = {
    0xFF, 0, 0, 0, 200, 0, 0, 0, 208, 0, 0, 0, 203, 0, 0, 0,  // keyboard, up down left
    205,  0, 0, 0, 44,  0, 0, 0, 45,  0, 0, 0, 30,  0, 0, 0,  // right, Z X A
    0,    0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0,  // buttons 3-6
    0,    0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0,  // controller 0, directions
    0,    0, 0, 0, 0,   0, 0, 0, 1,   0, 0, 0, 2,   0, 0, 0,  // buttons 0-2
    0,    0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0,  // buttons 3-6
};

TEST(KeyConfigFile, TheDefaultsSaveAsTheKnownNinetySixBytes) {
  InputConfig keyboard, joystick;
  SetDefaultInputConfigs(keyboard, joystick);
  EXPECT_EQ(EncodeConfigFile(keyboard, joystick), kDefaultFile);
}

TEST(KeyConfigFile, AFileReplacesOnlyTheBytesItHoldsUpToNinetySix) {
  InputConfig saved, savedJoy;
  SetDefaultInputConfigs(saved, savedJoy);
  saved.up = 17;
  saved.button[4] = 99;
  savedJoy.device = 1;
  savedJoy.button[2] = 9;
  const auto file = EncodeConfigFile(saved, savedJoy);

  struct Case {
    std::size_t size;
    bool keyboardUp, keyboardButton4, joystick;
  };
  // 40 bytes end inside the keyboard's button 4 (bytes 36-39), which is thus
  // replaced; the controller keeps its defaults.
  for (const Case c : {Case{0, false, false, false}, Case{8, true, false, false}, Case{40, true, true, false},
                       Case{96, true, true, true}, Case{200, true, true, true}}) {
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    bytes.resize(c.size, 0x7F);
    InputConfig keyboard, joystick;
    SetDefaultInputConfigs(keyboard, joystick);
    OverlayConfigFile(bytes, keyboard, joystick);
    EXPECT_EQ(keyboard.up, c.keyboardUp ? 17 : 200) << c.size;
    EXPECT_EQ(keyboard.button[4], c.keyboardButton4 ? 99 : 0) << c.size;
    EXPECT_EQ(joystick.device, c.joystick ? 1 : 0) << c.size;
    EXPECT_EQ(joystick.button[2], c.joystick ? 9 : 2) << c.size;
    EXPECT_EQ(EncodeConfigFile(keyboard, joystick) == file, c.size >= 96) << c.size;
  }
}

TEST(KeyConfigFile, CodesTheDevicesCannotHoldBecomeUnassigned) {
  InputConfig keyboard, joystick;
  SetDefaultInputConfigs(keyboard, joystick);
  keyboard.up = 0x7FFFFFFF;
  keyboard.down = 256;
  keyboard.left = 255;  // the last key: kept
  keyboard.right = -5;  // already unassigned: kept
  keyboard.button[0] = 1000;
  joystick.device = 5;
  joystick.button[0] = 32;
  joystick.button[1] = 31;  // the last button: kept
  joystick.button[2] = 200;
  const auto file = EncodeConfigFile(keyboard, joystick);

  InputConfig kb, joy;
  SetDefaultInputConfigs(kb, joy);
  OverlayConfigFile(file, kb, joy);
  EXPECT_EQ(kb.up, -1);
  EXPECT_EQ(kb.down, -1);
  EXPECT_EQ(kb.left, 255);
  EXPECT_EQ(kb.right, -5);
  EXPECT_EQ(kb.button[0], -1);
  EXPECT_EQ(kb.button[1], 45);
  EXPECT_EQ(joy.device, 5);  // kept: the binding reads nothing from a missing controller
  EXPECT_EQ(joy.button[0], -1);
  EXPECT_EQ(joy.button[1], 31);
  EXPECT_EQ(joy.button[2], -1);
}

}  // namespace
