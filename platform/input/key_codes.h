#pragma once
// DirectInput key codes: the numbering of the keyboard state, of the key map
// in "config.dat" and of the glyph sheet of the key-configuration screen.
// They name physical key positions, independent of the keyboard layout.
#include <cstdint>
#include <optional>
#include <string_view>

namespace plat::dik {

constexpr std::uint8_t kEscape = 1;
constexpr std::uint8_t kReturn = 28;
constexpr std::uint8_t kLeftControl = 29;
constexpr std::uint8_t kA = 30;
constexpr std::uint8_t kZ = 44;
constexpr std::uint8_t kX = 45;
constexpr std::uint8_t kLeftAlt = 56;
constexpr std::uint8_t kSpace = 57;
constexpr std::uint8_t kKanji = 148;
constexpr std::uint8_t kNumpadEnter = 156;
constexpr std::uint8_t kRightAlt = 184;
constexpr std::uint8_t kUp = 200;
constexpr std::uint8_t kLeft = 203;
constexpr std::uint8_t kRight = 205;
constexpr std::uint8_t kDown = 208;

// The key code of an SDL scancode; 0 for a key without one.
std::uint8_t FromSdlScancode(int scancode);

// The name of a key code ("Escape", "Digit1", "Left", ...); null when the
// code names no key.
const char* KeyName(std::uint8_t code);
// The code of a key name or one of its short forms ("Esc", "Return",
// "LAlt"), compared without regard to case.
std::optional<std::uint8_t> KeyFromName(std::string_view name);

}  // namespace plat::dik
