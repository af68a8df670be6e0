// A pack file: opened and indexed as the game opens its packs, then every
// entry found by name and read to its end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/archive.h"
#include "fuzz/support/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::ScratchDir::Get().Write("pack.dat", data, size);
  CArchive pack;
  if (!pack.Open(path.c_str())) return 0;
  const std::vector<ArchiveEntry> entries = pack.Entries();
  std::uint8_t buffer[4096];
  for (const ArchiveEntry& entry : entries) {
    if (!pack.Find(entry.name.c_str())) continue;
    while (pack.Read(buffer, sizeof buffer) && pack.GetLastReadCount() == sizeof buffer) {}
    pack.Seek(-1, 2);
    pack.Read(buffer, 2);
  }
  return 0;
}
