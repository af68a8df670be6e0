// One entry of the installer's patch table applied in a folder holding its
// source, as the installer's worker applies the built-in table. Input: a
// flags byte, the source length (2 bytes), the target size (2 bytes), the
// target checksum (3 bytes), the source, then the delta stream. The source's
// size and checksum in the entry are right unless a flag says otherwise, so
// the stream is reached.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/support/scratch.h"
#include "patcher/patch_engine.h"

namespace {

struct SilentSink : ProgressSink {
  void set_status(const char*) override {}
  void set_range(uint32_t) override {}
  void set_position(uint32_t) override {}
};

// Names a table may hold, plain or not.
const char* const kNames[] = {"talvenik.dat", "talvenik.exe", "missing.dat", "..", "sub/talvenik.dat", "", "noext"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const std::uint8_t flags = data[0];
  const std::size_t sourceSize = data[1] | data[2] << 8;
  const std::uint32_t targetSize = data[3] | data[4] << 8;
  const std::uint32_t targetChecksum = data[5] | data[6] << 8 | data[7] << 16;
  if (size - 8 < sourceSize) return 0;
  const std::span<const std::uint8_t> source(data + 8, sourceSize);
  const std::span<const std::uint8_t> delta(data + 8 + sourceSize, size - 8 - sourceSize);

  const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
  dir.Empty();
  const char* name = kNames[(flags >> 4) % (sizeof kNames / sizeof kNames[0])];
  dir.Write("talvenik.dat", source.data(), source.size());
  dir.Write("noext", source.data(), source.size());
  // An output from an earlier run, and a temporary file a killed run left.
  if (flags & 4) dir.Write("talvenik_e.dat", source.data(), source.size());
  if (flags & 8) dir.Write(".talvenik_e.dat.part-1-1", data, 8);

  const PatchEntry entry{name,
                         delta.data(),
                         static_cast<uint32_t>(delta.size()),
                         static_cast<uint32_t>(sourceSize + (flags & 1)),
                         targetSize,
                         checksum(source) ^ ((flags & 2) ? 1u : 0u),
                         targetChecksum};
  Stream* log = memory_stream_new(kStreamWritable);
  SilentSink sink;
  apply_patches(log, "failed: %s\n", sink, std::span<const PatchEntry>(&entry, 1), dir.Path().c_str());
  stream_close(log);
  return 0;
}
