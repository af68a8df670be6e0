#include "engine/sound/wave_data.h"

#include <cstring>

#include "engine/files/file_system.h"

namespace {

constexpr std::uint32_t kFormatRecordBytes = 18;

// Reads exactly `n` bytes of the current file; a short read is a failure.
bool ReadExact(void* out, std::uint32_t n) {
  std::uint32_t got = 0;
  return g_FileSystem.Read(out, n, &got) && got == n;
}

bool ReadTag(const char (&expected)[5]) {
  char tag[4];
  return ReadExact(tag, 4) && std::memcmp(tag, expected, 4) == 0;
}

bool ReadU32(std::uint32_t& value) {
  std::uint8_t b[4];
  if (!ReadExact(b, 4)) return false;
  value = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
          (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return true;
}

std::uint16_t U16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32At(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

bool CWaveData::ReadFromPack(const char* path, std::vector<std::uint8_t>& samples, plat::WaveFormat& format,
                             std::uint32_t& size) {
  if (!path || !g_FileSystem.Open(path)) return false;
  const std::uint64_t fileSize = g_FileSystem.GetSize();
  format = plat::WaveFormat{};
  std::uint32_t riffSize = 0;
  std::uint32_t formatLength = 0;
  if (!ReadTag("RIFF") || !ReadU32(riffSize) || !ReadTag("WAVE") || !ReadTag("fmt ") || !ReadU32(formatLength)) {
    return false;
  }
  // The format chunk and the data chunk's header must fit in the file.
  if (static_cast<std::uint64_t>(formatLength) + 28 > fileSize) return false;
  std::uint8_t record[kFormatRecordBytes] = {};
  const std::uint32_t kept = formatLength < kFormatRecordBytes ? formatLength : kFormatRecordBytes;
  if (kept && !ReadExact(record, kept)) return false;
  for (std::uint32_t skipped = kept; skipped < formatLength;) {
    std::uint8_t scratch[256];
    const std::uint32_t n = formatLength - skipped < sizeof scratch ? formatLength - skipped : sizeof scratch;
    if (!ReadExact(scratch, n)) return false;
    skipped += n;
  }
  format.formatTag = U16At(record);
  format.channels = U16At(record + 2);
  format.samplesPerSec = U32At(record + 4);
  format.avgBytesPerSec = U32At(record + 8);
  format.blockAlign = U16At(record + 12);
  format.bitsPerSample = U16At(record + 14);
  format.cbSize = U16At(record + 16);

  std::uint32_t dataBytes = 0;
  if (!ReadTag("data") || !ReadU32(dataBytes) || dataBytes == 0) return false;
  // Never more samples than the file holds after the header.
  if (dataBytes > fileSize - 28 - formatLength) return false;
  samples.clear();
  samples.resize(dataBytes);
  if (!ReadExact(samples.data(), dataBytes)) {
    samples.clear();
    return false;
  }
  size = dataBytes;
  return true;
}

bool CWaveData::Load(const char* path) { return ReadFromPack(path, samples, format, size); }
