// "config.dat": laid over the built-in key maps as the world reads it, then
// applied to the bindings and polled once, as every frame does.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/input/input_binding.h"
#include "game/world/key_config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputConfig keyboard{}, joystick{};
  SetDefaultInputConfigs(keyboard, joystick);
  OverlayConfigFile(std::span<const std::uint8_t>(data, size), keyboard, joystick);
  CInputBinding keys, pad;
  keys.SetConfig(keyboard);
  pad.SetConfig(joystick);
  keys.Update();
  pad.Update();
  return 0;
}
