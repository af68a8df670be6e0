// An input script of the scripted-run mode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CInputScript script;
  std::string error;
  script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  return 0;
}
