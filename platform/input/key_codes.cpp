/*
 * Translates between SDL scancodes, DirectInput key codes and key names. A compile-time table with
 * one slot per SDL scancode is built from the kScancodes pairs, so FromSdlScancode is a single
 * bounds-checked lookup. Code-to-name and name-to-code both scan kNames linearly; that list holds
 * the full name of each code first and its short forms after it. The two lists are kept apart, so
 * a code can have a name with no scancode producing it, and several scancodes can produce one
 * code.
 */
#include "platform/input/key_codes.h"

#include <SDL_scancode.h>

#include <array>

#include "platform/ascii_case.h"

namespace plat::dik {
namespace {

// One scancode-to-code pair. Several entries may share a code: backslash and non-US hash both give
// 43, and right Alt and mode both give 184.
struct ScancodeEntry {
  SDL_Scancode scancode;
  std::uint8_t code;
};

// Every key that has a DirectInput code, so the key-configuration screen can
// take any key the player presses, not only the ones the game starts with.
constexpr ScancodeEntry kScancodes[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4}, {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8}, {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13}, {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43}, {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51}, {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61}, {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63}, {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65}, {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67}, {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_5, 76}, {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79}, {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100}, {SDL_SCANCODE_F14, 101}, {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_INTERNATIONAL2, 112},  // katakana/hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 115},  // ro
    {SDL_SCANCODE_INTERNATIONAL4, 121},  // convert
    {SDL_SCANCODE_INTERNATIONAL5, 123},  // no convert
    {SDL_SCANCODE_INTERNATIONAL3, 125},  // yen
    {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_AUDIOPREV, 144},
    {SDL_SCANCODE_AUDIONEXT, 153},
    {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_MUTE, 160}, {SDL_SCANCODE_AUDIOMUTE, 160},
    {SDL_SCANCODE_CALCULATOR, 161}, {SDL_SCANCODE_AUDIOPLAY, 162}, {SDL_SCANCODE_AUDIOSTOP, 164},
    {SDL_SCANCODE_VOLUMEDOWN, 174}, {SDL_SCANCODE_VOLUMEUP, 176}, {SDL_SCANCODE_AC_HOME, 178},
    {SDL_SCANCODE_KP_COMMA, 179}, {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_SYSREQ, 183},
    {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_MODE, 184},  // AltGr on layouts that report it as a mode switch
    {SDL_SCANCODE_PAUSE, 197}, {SDL_SCANCODE_HOME, 199}, {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207}, {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_LGUI, 219}, {SDL_SCANCODE_RGUI, 220}, {SDL_SCANCODE_APPLICATION, 221},
    {SDL_SCANCODE_POWER, 222}, {SDL_SCANCODE_SLEEP, 223},
    {SDL_SCANCODE_AC_SEARCH, 229}, {SDL_SCANCODE_AC_BOOKMARKS, 230},
    {SDL_SCANCODE_AC_REFRESH, 231}, {SDL_SCANCODE_AC_STOP, 232},
    {SDL_SCANCODE_AC_FORWARD, 233}, {SDL_SCANCODE_AC_BACK, 234},
    {SDL_SCANCODE_COMPUTER, 235}, {SDL_SCANCODE_MAIL, 236}, {SDL_SCANCODE_MEDIASELECT, 237},
};

// Expands the pair list into a table indexed by scancode. Value-initialisation leaves every slot
// that kScancodes does not list at 0, which FromSdlScancode returns as "no key". Entries sharing a
// code write the same value, so their order does not matter. The result initialises a constexpr,
// so the loop runs at compile time, and a scancode outside the array would be a compile error
// rather than a stray write.
constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> MakeScancodeTable() {
  std::array<std::uint8_t, SDL_NUM_SCANCODES> table{};
  for (const ScancodeEntry& e : kScancodes) table[e.scancode] = e.code;
  return table;
}

// Built once at compile time and read only through FromSdlScancode's range check.
constexpr auto kScancodeTable = MakeScancodeTable();

// One name for a code. The position of the entry in kNames decides whether it is the full name or
// a short form.
struct NameEntry {
  std::uint8_t code;
  const char* name;
};

// The first entry for a code is its name; later ones are short forms.
constexpr NameEntry kNames[] = {
    {1, "Escape"}, {1, "Esc"},
    {2, "Digit1"}, {3, "Digit2"}, {4, "Digit3"}, {5, "Digit4"}, {6, "Digit5"},
    {7, "Digit6"}, {8, "Digit7"}, {9, "Digit8"}, {10, "Digit9"}, {11, "Digit0"},
    {12, "Minus"}, {13, "Equals"}, {14, "Backspace"}, {15, "Tab"},
    {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"},
    {24, "O"}, {25, "P"},
    {26, "LeftBracket"}, {27, "RightBracket"}, {28, "Enter"}, {28, "Return"},
    {29, "LeftCtrl"}, {29, "LCtrl"},
    {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"},
    {38, "L"},
    {39, "Semicolon"}, {40, "Apostrophe"}, {41, "Grave"}, {42, "LeftShift"}, {42, "LShift"},
    {43, "Backslash"},
    {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"},
    {51, "Comma"}, {52, "Period"}, {53, "Slash"}, {54, "RightShift"}, {54, "RShift"},
    {55, "KPMultiply"}, {56, "LeftAlt"}, {56, "LAlt"}, {57, "Space"}, {58, "CapsLock"},
    {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"},
    {66, "F8"}, {67, "F9"}, {68, "F10"},
    {69, "NumLock"}, {70, "ScrollLock"},
    {71, "KP7"}, {72, "KP8"}, {73, "KP9"}, {74, "KPMinus"}, {75, "KP4"}, {76, "KP5"},
    {77, "KP6"}, {78, "KPPlus"}, {79, "KP1"}, {80, "KP2"}, {81, "KP3"}, {82, "KP0"},
    {83, "KPPeriod"},
    {86, "NonUSBackslash"}, {87, "F11"}, {88, "F12"},
    {100, "F13"}, {101, "F14"}, {102, "F15"},
    {112, "Kana"}, {115, "Ro"}, {121, "Convert"}, {123, "NoConvert"}, {125, "Yen"},
    {141, "KPEquals"}, {144, "PrevTrack"}, {148, "Kanji"}, {153, "NextTrack"},
    {156, "KPEnter"}, {157, "RightCtrl"}, {157, "RCtrl"},
    {160, "Mute"}, {161, "Calculator"}, {162, "PlayPause"}, {164, "MediaStop"},
    {174, "VolumeDown"}, {176, "VolumeUp"}, {178, "WebHome"},
    {179, "KPComma"}, {181, "KPDivide"}, {183, "PrintScreen"}, {184, "RightAlt"}, {184, "RAlt"},
    {197, "Pause"}, {199, "Home"}, {200, "Up"}, {201, "PageUp"}, {203, "Left"},
    {205, "Right"}, {207, "End"}, {208, "Down"}, {209, "PageDown"}, {210, "Insert"},
    {211, "Delete"},
    {219, "LeftGui"}, {220, "RightGui"}, {221, "Application"}, {222, "Power"}, {223, "Sleep"},
    {229, "WebSearch"}, {230, "WebFavorites"}, {231, "WebRefresh"}, {232, "WebStop"},
    {233, "WebForward"}, {234, "WebBack"}, {235, "MyComputer"}, {236, "Mail"},
    {237, "MediaSelect"},
};

}  // namespace

// Rejects negative and too-large values before indexing, so any int is accepted. SDL_SCANCODE_A
// gives 30, SDL_SCANCODE_NONUSHASH gives 43 like backslash, and -1 or an unlisted scancode gives
// 0.
std::uint8_t FromSdlScancode(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kScancodeTable[static_cast<std::size_t>(scancode)];
}

// Returns the first entry with the code, which is the full name: 1 gives "Escape", never "Esc".
// Code 0, and any code absent from kNames such as 84, gives null.
const char* KeyName(std::uint8_t code) {
  for (const NameEntry& e : kNames) {
    if (e.code == code) return e.name;
  }
  return nullptr;
}

// Scans every entry, short forms included, and compares through EqualIgnoringAsciiCase. So "esc",
// "ESCAPE" and "Escape" all give 1, and "lalt" gives 56. A name matching no entry gives nullopt,
// not 0.
std::optional<std::uint8_t> KeyFromName(std::string_view name) {
  for (const NameEntry& e : kNames) {
    if (EqualIgnoringAsciiCase(name, e.name)) return e.code;
  }
  return std::nullopt;
}

}  // namespace plat::dik
