/*
 * Reads and writes the two key maps as fixed 48-byte records. Each record holds the device byte,
 * the reserved bytes, the four direction codes and the button codes, little-endian and in that
 * order. OverlayConfigFile first encodes the current maps, lays the file's bytes over that image
 * and decodes it back. Bytes the file lacks therefore keep their current values. Codes out of
 * range are then unassigned.
 */
#include "game/world/key_config_file.h"

#include <algorithm>

#include "engine/util/byte_io.h"
#include "game/world/merged_input.h"
#include "platform/input/key_codes.h"

namespace {

void EncodeRecord(const InputConfig& c, ByteWriter& out) {
  out.U8(static_cast<std::uint8_t>(c.device));
  out.Bytes(c.reserved);
  out.I32(c.up);
  out.I32(c.down);
  out.I32(c.left);
  out.I32(c.right);
  for (const std::int32_t b : c.button) out.I32(b);
}

InputConfig DecodeRecord(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  InputConfig c;
  c.device = static_cast<std::int8_t>(in.U8());
  for (auto& r : c.reserved) r = in.U8();
  c.up = in.I32();
  c.down = in.I32();
  c.left = in.I32();
  c.right = in.I32();
  for (auto& b : c.button) b = in.I32();
  return c;
}

// Only codes above max are cleared, so -1 and other negative codes stay as they are.
void Unassign(std::int32_t& code, std::int32_t max) {
  if (code > max) code = -1;
}

}  // namespace

void SetDefaultInputConfigs(InputConfig& keyboard, InputConfig& joystick) {
  keyboard = InputConfig{};
  keyboard.device = kInputDeviceKeyboard;
  keyboard.up = plat::dik::kUp;
  keyboard.down = plat::dik::kDown;
  keyboard.left = plat::dik::kLeft;
  keyboard.right = plat::dik::kRight;
  keyboard.button[kButtonJump] = plat::dik::kZ;
  keyboard.button[kButtonFire] = plat::dik::kX;
  keyboard.button[kButtonMenu] = plat::dik::kA;
  joystick = InputConfig{};
  joystick.device = 0;
  joystick.button[kButtonJump] = 0;
  joystick.button[kButtonFire] = 1;
  joystick.button[kButtonMenu] = 2;
}

std::array<std::uint8_t, kConfigFileBytes> EncodeConfigFile(const InputConfig& keyboard, const InputConfig& joystick) {
  ByteWriter writer(kConfigFileBytes);
  EncodeRecord(keyboard, writer);
  EncodeRecord(joystick, writer);
  std::array<std::uint8_t, kConfigFileBytes> out{};
  // The min keeps the copy inside the array even if the writer produced more than 96 bytes.
  std::copy_n(writer.bytes().begin(), std::min(writer.size(), out.size()), out.begin());
  return out;
}

void OverlayConfigFile(std::span<const std::uint8_t> bytes, InputConfig& keyboard, InputConfig& joystick) {
  auto image = EncodeConfigFile(keyboard, joystick);
  // A shorter file overwrites only its own length, and anything past 96 bytes is ignored.
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
  const std::span<const std::uint8_t> all(image);
  keyboard = DecodeRecord(all.first(kInputConfigBytes));
  joystick = DecodeRecord(all.subspan(kInputConfigBytes));
  SanitizeInputConfig(keyboard);
  SanitizeInputConfig(joystick);
}

void SanitizeInputConfig(InputConfig& config) {
  for (auto* code : {&config.up, &config.down, &config.left, &config.right}) Unassign(*code, kMaxKeyCode);
  // A device of 0 or more marks a controller map, whose buttons are capped at 31. Directions are
  // always capped at 255, so a controller button of 40 becomes -1.
  const std::int32_t maxButton = config.device >= 0 ? kMaxJoystickButton : kMaxKeyCode;
  for (auto& b : config.button) Unassign(b, maxButton);
}
