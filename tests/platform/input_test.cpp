/*
 * Tests the platform input layer: SDL scancodes mapped to one-byte key codes and back through key
 * names, scaling of raw joystick axes and hat bits, and a headless backend whose keys, buttons,
 * axes and hats the test sets directly. The headless test follows this call order: backend init,
 * state reset, joystick count, main window, input open, device open, acquire, then read, with
 * focus events able to revoke acquisition.
 */
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <array>
#include <cstdint>

#include "platform/backend.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/window.h"

namespace {

// Keys with no code, such as F16 and UNKNOWN, give 0, and so do scancodes below 0 or at
// SDL_NUM_SCANCODES.
TEST(InputKeyCodes, ScancodesMapToTheirDirectInputCodes) {
  const struct {
    SDL_Scancode scancode;
    int code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},
      {SDL_SCANCODE_1, 2},
      {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_KP_ENTER, 156},
      {SDL_SCANCODE_LALT, 56},
      {SDL_SCANCODE_RALT, 184},
      {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_X, 45},
      {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_DOWN, 208},
      {SDL_SCANCODE_LEFT, 203},
      {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_SPACE, 57},
      {SDL_SCANCODE_LCTRL, 29},
      {SDL_SCANCODE_RCTRL, 157},
      {SDL_SCANCODE_F12, 88},
      {SDL_SCANCODE_KP_DIVIDE, 181},
      {SDL_SCANCODE_PRINTSCREEN, 183},
      {SDL_SCANCODE_PAUSE, 197},
      {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_INTERNATIONAL3, 125},
      {SDL_SCANCODE_LGUI, 219},
      {SDL_SCANCODE_F16, 0},
      {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::dik::FromSdlScancode(c.scancode), c.code) << c.scancode;
  EXPECT_EQ(plat::dik::FromSdlScancode(-1), 0);
  EXPECT_EQ(plat::dik::FromSdlScancode(SDL_NUM_SCANCODES), 0);
}

// Every named key a player could press reaches the key state, so the
// key-configuration screen can take any of them; names and codes agree.
TEST(InputKeyCodes, EveryNamedKeyHasAScancodeAndItsNameReadsBack) {
  // Marks each code that some scancode maps to; unmapped scancodes mark 0, but KeyName(0) is null,
  // so code 0 is never checked.
  std::array<bool, 256> reachable{};
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) reachable[plat::dik::FromSdlScancode(s)] = true;
  int named = 0;
  for (int code = 0; code < 256; ++code) {
    const char* name = plat::dik::KeyName(static_cast<std::uint8_t>(code));
    if (!name) continue;
    ++named;
    // Each name must parse back to its own code, which also means no two codes share a name.
    EXPECT_EQ(plat::dik::KeyFromName(name), code) << name;
    // The Kanji key has no scancode of its own on Linux, and the screen skips it.
    if (code != 148) {
      EXPECT_TRUE(reachable[code]) << name;
    }
  }
  // At least 130 codes must have names; the lookups below show that case is ignored and "esc" is
  // accepted, while an empty name or a trailing space gives 0.
  EXPECT_GE(named, 130);
  EXPECT_FALSE(plat::dik::KeyName(0));
  EXPECT_EQ(plat::dik::KeyFromName("esc"), 1);
  EXPECT_EQ(plat::dik::KeyFromName("RETURN"), 28);
  EXPECT_EQ(plat::dik::KeyFromName("ralt"), 184);
  EXPECT_FALSE(plat::dik::KeyFromName(""));
  EXPECT_FALSE(plat::dik::KeyFromName("Escape "));
}

// Both ends of the 16-bit range give ±1000, -1 stays 0, 16384 gives 500, 16417 gives 501, and
// inputs past the 16-bit range clamp to ±1000.
TEST(InputAxes, RawAxisValuesScaleToPlusMinusOneThousand) {
  const struct {
    std::int32_t raw;
    std::int32_t scaled;
  } cases[] = {{-32768, -1000}, {32767, 1000}, {0, 0},         {-1, 0},         {16384, 500},
               {-16384, -500},  {16417, 501},  {-16417, -501}, {-40000, -1000}, {40000, 1000}};
  for (const auto& c : cases) EXPECT_EQ(plat::ScaleAxis(c.raw), c.scaled) << c.raw;
}

// Bits 1, 2, 4 and 8 give 0, 9000, 18000 and 27000, a quarter turn apart in hundredths of a
// degree; neighbouring pairs fall between them, so 3 gives 4500 and 9 gives 31500.
TEST(InputAxes, HatsReadAsAnglesClockwiseFromUp) {
  const struct {
    std::uint8_t bits;
    std::uint32_t pov;
  } cases[] = {{0, plat::kPovCentred},
               {1, 0},
               {3, 4500},
               {2, 9000},
               {6, 13500},
               {4, 18000},
               {12, 22500},
               {8, 27000},
               {9, 31500}};
  for (const auto& c : cases) EXPECT_EQ(plat::HatBitsToPov(c.bits), c.pov) << int(c.bits);
}

// Devices read only once acquired, and only while the main window has the focus.
TEST(InputHeadless, ReadsNeedAcquisitionAndTheWindowsFocus) {
  ASSERT_TRUE(plat::Init(plat::Backend::Headless));
  plat::ResetHeadlessInput();
  // With one joystick attached, index 0 opens and index 1 gives nullptr.
  plat::SetHeadlessJoystickCount(1);
  ASSERT_TRUE(plat::CreateMainWindow(plat::WindowDesc{}));
  ASSERT_TRUE(plat::OpenInput());
  ASSERT_TRUE(plat::OpenKeyboard());
  plat::SetHeadlessKey(30, true);
  std::array<std::uint8_t, 256> keys{};
  EXPECT_FALSE(plat::ReadKeyboard(keys));
  ASSERT_TRUE(plat::AcquireKeyboard());
  ASSERT_TRUE(plat::ReadKeyboard(keys));
  // A held key reads as 0x80 and a released one as 0.
  EXPECT_EQ(keys[30], 0x80);
  EXPECT_EQ(keys[31], 0);

  plat::Joystick* pad = plat::OpenJoystick(0);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(plat::OpenJoystick(1), nullptr);
  plat::JoystickState state;
  EXPECT_FALSE(plat::PollJoystick(pad));
  EXPECT_FALSE(plat::ReadJoystick(pad, state));
  ASSERT_TRUE(plat::AcquireJoystick(pad));
  plat::SetHeadlessJoystickButton(0, 4, true);
  ASSERT_TRUE(plat::ReadJoystick(pad, state));
  EXPECT_EQ(state.buttons[4], 0x80);

  // Losing focus blocks both reading and acquiring, for the keyboard and the joystick alike.
  plat::DispatchEvent(plat::Event{plat::EventType::FocusLost});
  EXPECT_FALSE(plat::ReadKeyboard(keys));
  EXPECT_FALSE(plat::AcquireKeyboard());
  EXPECT_FALSE(plat::PollJoystick(pad));
  plat::DispatchEvent(plat::Event{plat::EventType::FocusGained});
  EXPECT_FALSE(plat::ReadKeyboard(keys));  // acquisition was lost with the focus
  EXPECT_TRUE(plat::AcquireKeyboard());
  EXPECT_TRUE(plat::ReadKeyboard(keys));

  plat::CloseJoystick(pad);
  // Once input is closed the keyboard cannot be read, even though it was acquired.
  plat::CloseInput();
  EXPECT_FALSE(plat::ReadKeyboard(keys));
  plat::Shutdown();
}

TEST(InputHeadless, SettersRefuseWhatLiesOutsideTheState) {
  plat::ResetHeadlessInput();
  // Keys outside 0..255 are refused, as are button 32, axis 6, hat 4 and any joystick index while
  // none is attached.
  EXPECT_FALSE(plat::SetHeadlessKey(256, true));
  EXPECT_FALSE(plat::SetHeadlessKey(-1, true));
  EXPECT_FALSE(plat::SetHeadlessJoystickButton(0, 0, true));  // nothing attached
  EXPECT_FALSE(plat::SetHeadlessJoystickCount(plat::kMaxHeadlessJoysticks + 1));
  ASSERT_TRUE(plat::SetHeadlessJoystickCount(1));
  EXPECT_FALSE(plat::SetHeadlessJoystickButton(0, 32, true));
  EXPECT_FALSE(plat::SetHeadlessJoystickAxis(0, 6, 0));
  EXPECT_FALSE(plat::SetHeadlessJoystickPov(0, 4, 0));
  EXPECT_TRUE(plat::SetHeadlessJoystickAxis(0, 0, -5000));  // clamped
}

}  // namespace
