// A model file in the binary format (32- or 64-bit floats), read as the game
// reads it once loaded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/model_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  if (file.size() < 16 || file.substr(8, 4) != "bin ") return 0;  // the other format has its own target
  fuzz::LoadModel(file);
  return 0;
}
