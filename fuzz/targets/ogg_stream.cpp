// A music track: opened from a loose file as the music player opens one
// (loop points included) and decoded for a while, loops and all.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/ogg_stream.h"
#include "fuzz/support/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::ScratchDir::Get().Write("track.ogg", data, size);
  COggStream track;
  if (!track.Open(path.c_str())) return 0;
  // Enough for a few loops of a short track, little enough to stay quick.
  std::vector<std::uint8_t> pcm(COggStream::kReadStep * 4);
  for (int i = 0; i < 16; ++i) {
    if (track.Read(pcm.data(), static_cast<std::uint32_t>(pcm.size())) < pcm.size()) break;
  }
  track.Close();
  return 0;
}
