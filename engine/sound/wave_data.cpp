#include "engine/sound/wave_data.h"

#include <algorithm>
#include <string>

#include "engine/files/disk_file.h"
#include "engine/files/file_system.h"
#include "engine/util/byte_io.h"
#include "engine/util/data_refusal.h"
#include "platform/file_lookup.h"

namespace {

constexpr std::uint32_t kFormatRecordBytes = 18;

// Reads exactly `n` bytes of the current file; a short read is a failure.
bool ReadExact(void* out, std::uint32_t n) {
  std::uint32_t got = 0;
  return g_FileSystem.Read(out, n, &got) && got == n;
}

// A chunk's header: its four-letter name, then the size of its contents.
constexpr std::size_t kChunkHeaderBytes = 8;

// Fills the format record from its bytes on disk.
plat::WaveFormat FormatFromRecord(const std::uint8_t (&record)[kFormatRecordBytes]) {
  ByteReader in(record);
  plat::WaveFormat format;
  format.formatTag = in.U16();
  format.channels = in.U16();
  format.samplesPerSec = in.U32();
  format.avgBytesPerSec = in.U32();
  format.blockAlign = in.U16();
  format.bitsPerSample = in.U16();
  format.cbSize = in.U16();
  return format;
}

struct RiffChunk {
  std::uint64_t data = 0;  // where the chunk's contents start
  std::uint32_t size = 0;
};

// Chunk descent over a loose file: every size is checked against the range
// of the chunk that holds it.
class RiffFile {
 public:
  bool Open(const char* path) {
    const std::string found = plat::FindFile(path);
    return !found.empty() && file_.OpenRead(found);
  }
  std::uint64_t Size() const { return file_.Size(); }

  bool ReadAt(std::uint64_t at, void* out, std::size_t n) const {
    std::size_t got = 0;
    return file_.ReadAt(at, out, n, got) && got == n;
  }

  // The first chunk called `id` between `from` and `end`, skipping others
  // (each padded to an even length).
  bool Find(std::uint64_t from, std::uint64_t end, const char (&id)[5], RiffChunk& chunk) const {
    std::uint64_t at = from;
    while (at + kChunkHeaderBytes <= end) {
      std::uint8_t header[kChunkHeaderBytes];
      if (!ReadAt(at, header, kChunkHeaderBytes)) return false;
      ByteReader in(header);
      const bool wanted = in.Expect({id, 4});
      const std::uint32_t size = in.U32();
      if (at + kChunkHeaderBytes + size > end) return false;
      if (wanted) {
        chunk = {at + kChunkHeaderBytes, size};
        return true;
      }
      at += kChunkHeaderBytes + static_cast<std::uint64_t>(size) + (size & 1u);
    }
    return false;
  }

 private:
  CDiskFile file_;
};

// Reads the current file as a WAV; null, or why it was refused.
const char* ReadOpenWave(std::vector<std::uint8_t>& samples, plat::WaveFormat& format, std::uint32_t& size) {
  const std::uint64_t fileSize = g_FileSystem.GetSize();
  format = plat::WaveFormat{};
  // "RIFF", its size (the file's own size is what counts), "WAVE", then the
  // header of the format chunk.
  std::uint8_t prelude[12 + kChunkHeaderBytes];
  if (!ReadExact(prelude, sizeof prelude)) return "not a WAV file with its format first";
  ByteReader in(prelude);
  const bool riff = in.Expect("RIFF") && in.Skip(4) && in.Expect("WAVE");
  const bool formatFirst = riff && in.Expect("fmt ");
  const std::uint32_t formatLength = in.U32();
  if (!formatFirst) return "not a WAV file with its format first";
  // The format chunk and the data chunk's header must fit in the file.
  if (static_cast<std::uint64_t>(formatLength) + 28 > fileSize) return "format larger than the file";
  std::uint8_t record[kFormatRecordBytes] = {};
  const std::uint32_t kept = formatLength < kFormatRecordBytes ? formatLength : kFormatRecordBytes;
  if (kept && !ReadExact(record, kept)) return "ends in the format";
  for (std::uint32_t skipped = kept; skipped < formatLength;) {
    std::uint8_t scratch[256];
    const std::uint32_t n = formatLength - skipped < sizeof scratch ? formatLength - skipped : sizeof scratch;
    if (!ReadExact(scratch, n)) return "ends in the format";
    skipped += n;
  }
  format = FormatFromRecord(record);

  std::uint8_t dataHeader[kChunkHeaderBytes];
  if (!ReadExact(dataHeader, sizeof dataHeader)) return "no samples right after the format";
  ByteReader data(dataHeader);
  const bool isData = data.Expect("data");
  const std::uint32_t dataBytes = data.U32();
  if (!isData || dataBytes == 0) return "no samples right after the format";
  // Never more samples than the file holds after the header.
  if (dataBytes > fileSize - 28 - formatLength) return "samples beyond the end of the file";
  samples.clear();
  samples.resize(dataBytes);
  if (!ReadExact(samples.data(), dataBytes)) {
    samples.clear();
    return "unreadable";
  }
  size = dataBytes;
  return nullptr;
}

}  // namespace

bool CWaveData::ReadWithMmio(const char* path, std::vector<std::uint8_t>& samples, plat::WaveFormat& format,
                             std::uint32_t& size) {
  RiffFile file;
  if (!path || !file.Open(path)) return false;
  format = plat::WaveFormat{};
  // The "RIFF" chunk of form "WAVE". Its stated size is trusted only as far
  // as the file goes: chunks inside it are checked against the bytes there.
  std::uint8_t riff[12];
  if (!file.ReadAt(0, riff, sizeof riff)) return false;
  ByteReader in(riff);
  const bool isRiff = in.Expect("RIFF");
  const std::uint32_t riffSize = in.U32();
  if (!isRiff || !in.Expect("WAVE")) return false;
  const std::uint64_t riffEnd = std::min<std::uint64_t>(8 + static_cast<std::uint64_t>(riffSize), file.Size());

  RiffChunk fmt;
  if (!file.Find(12, riffEnd, "fmt ", fmt)) return false;
  // The 18-byte record comes from inside the chunk; a 16-byte chunk (plain
  // PCM without its extra-size field) reads the missing field as 0 rather
  // than taking bytes of the next chunk.
  constexpr std::uint32_t kPcmFormatBytes = 16;
  if (fmt.size < kPcmFormatBytes) return false;
  std::uint8_t record[kFormatRecordBytes] = {};
  const std::uint32_t kept = fmt.size < kFormatRecordBytes ? fmt.size : kFormatRecordBytes;
  if (!file.ReadAt(fmt.data, record, kept)) return false;
  const plat::WaveFormat read = FormatFromRecord(record);
  if (read.formatTag != plat::kWaveFormatPcm) return false;

  const std::uint64_t afterFmt = fmt.data + fmt.size + (fmt.size & 1u);
  RiffChunk data;
  if (!file.Find(afterFmt, riffEnd, "data", data) || data.size == 0) return false;
  std::vector<std::uint8_t> block(data.size);
  if (!file.ReadAt(data.data, block.data(), block.size())) return false;
  format = read;
  samples = std::move(block);
  size = data.size;
  return true;
}

bool CWaveData::ReadFromPack(const char* path, std::vector<std::uint8_t>& samples, plat::WaveFormat& format,
                             std::uint32_t& size) {
  if (!path || !g_FileSystem.Open(path)) return false;
  if (const char* refusal = ReadOpenWave(samples, format, size)) {
    ReportRefusedData(path, refusal);
    return false;
  }
  return true;
}

bool CWaveData::Load(const char* path) { return ReadFromPack(path, samples, format, size); }
