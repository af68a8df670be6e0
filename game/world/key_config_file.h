#pragma once
// "config.dat": the keyboard's key map then the controller's, 48 bytes each,
// little-endian, no header.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/input/input_config.h"

inline constexpr std::size_t kConfigFileBytes = 96;
inline constexpr std::size_t kInputConfigBytes = 48;
// Highest codes the devices hold: 256 keys, 32 controller buttons.
inline constexpr std::int32_t kMaxKeyCode = 255;
inline constexpr std::int32_t kMaxJoystickButton = 31;

// The built-in maps: arrow keys, Z (jump), X (fire), A (menu); the first
// controller's buttons 0, 1 and 2. Every other field is 0.
void SetDefaultInputConfigs(InputConfig& keyboard, InputConfig& joystick);

std::array<std::uint8_t, kConfigFileBytes> EncodeConfigFile(const InputConfig& keyboard, const InputConfig& joystick);

// Lays the file's bytes over the two records: a shorter file replaces only the
// bytes it holds and a longer one gives only its first 96. Codes the devices
// cannot hold are then made unassigned (see SanitizeInputConfig).
void OverlayConfigFile(std::span<const std::uint8_t> bytes, InputConfig& keyboard, InputConfig& joystick);

// A key code above 255, or in a controller's map a button above 31, would be
// read outside the device state: such a field becomes -1 (unassigned).
void SanitizeInputConfig(InputConfig& config);
