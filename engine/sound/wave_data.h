#pragma once
// A block of PCM samples read from a WAV file through the file system.
#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"

class CWaveData {
 public:
  // Reads "RIFF", size, "WAVE", "fmt ", L, the format (the first 18 bytes of
  // it, or all L when shorter), then at once "data", N and N samples. Any
  // other chunk, a pad byte, N = 0 or N beyond the file's end refuses the
  // file. The format tag is not checked here. Leaves the file current.
  static bool ReadFromPack(const char* path, std::vector<std::uint8_t>& samples, plat::WaveFormat& format,
                           std::uint32_t& size);
  bool Load(const char* path);
  // The same result read from a loose file (never from a pack) by descending
  // through its RIFF chunks: the "WAVE" form, its "fmt " chunk wherever it
  // lies (18 bytes of it, the format tag PCM only), then its "data" chunk.
  // Other chunks are skipped. A chunk that claims more than its parent
  // holds refuses the file.
  static bool ReadWithMmio(const char* path, std::vector<std::uint8_t>& samples, plat::WaveFormat& format,
                           std::uint32_t& size);

  plat::WaveFormat format{};
  std::vector<std::uint8_t> samples;
  std::uint32_t size = 0;
};
