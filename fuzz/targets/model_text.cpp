// A model file in the text format, read as the game reads it once loaded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/model_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  if (file.size() < 16 || file.substr(8, 4) != "txt ") return 0;  // the other format has its own target
  fuzz::LoadModel(file);
  return 0;
}
