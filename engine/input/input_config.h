#pragma once
// The key map of one input device. The same 48 bytes are kept in memory and
// in "config.dat" (little-endian, keyboard record first).
#include <bit>
#include <cstddef>
#include <cstdint>

constexpr std::int8_t kInputDeviceKeyboard = -1;
constexpr std::int8_t kInputDeviceNone = -2;
constexpr int kInputButtons = 7;

struct InputConfig {
  std::int8_t device = 0;  // -1 keyboard, -2 none, 0 ... 127 a controller number
  std::uint8_t reserved[3] = {};
  // Key codes of the directions (keyboard only: a controller steers with its
  // stick); negative = unassigned.
  std::int32_t up = 0;
  std::int32_t down = 0;
  std::int32_t left = 0;
  std::int32_t right = 0;
  // Key codes (keyboard) or controller button numbers; negative = unassigned.
  std::int32_t button[kInputButtons] = {};
};

static_assert(sizeof(InputConfig) == 48);
static_assert(offsetof(InputConfig, up) == 4);
static_assert(offsetof(InputConfig, right) == 16);
static_assert(offsetof(InputConfig, button) == 20);
// The record is written to disk as it lies in memory.
static_assert(std::endian::native == std::endian::little);
