// A sound effect: read as the sound buffers read one (from the current file
// of the file system, here a loose file) and by chunk descent.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/sound/wave_data.h"
#include "fuzz/support/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::ScratchDir::Get().Write("sound.wav", data, size);
  std::vector<std::uint8_t> samples;
  plat::WaveFormat format{};
  std::uint32_t bytes = 0;
  CWaveData::ReadFromPack(path.c_str(), samples, format, bytes);
  g_FileSystem.Close();
  CWaveData::ReadWithMmio(path.c_str(), samples, format, bytes);
  return 0;
}
