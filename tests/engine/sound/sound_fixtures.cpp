/*
 * Builds test inputs and the sound test environment. Little-endian writers assemble WAV files byte
 * by byte, Sweep makes a tone of rising pitch, EncodeOgg hands PCM to the data generator's Vorbis
 * encoder, and DecodeOgg decodes from memory through libvorbisfile callbacks over a MemorySource.
 * SoundEnvironment ties these together: it owns a TempDir, makes it the current directory, opens
 * the headless platform and the sound device, and its destructor undoes those steps in reverse
 * order.
 */
#include "tests/engine/sound/sound_fixtures.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#include "tools/mkdata/music.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace soundtest {

TempDir::TempDir() {
  std::random_device rd;
  // The process id plus a random number keeps concurrent test processes, and repeated instances in
  // one process, from sharing a folder.
  path_ = std::filesystem::temp_directory_path() /
          ("talvenik_sound_" + std::to_string(getpid()) + "_" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Parent folders are made first, so nested relative paths such as data/se/0012.wav can be
  // written directly.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole stream; a missing file gives an empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  // Low byte first: 0x1234 is written as 0x34, 0x12.
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Byte by byte: g++ 12 at -O2 reports a false overflow for a range insert here.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::vector<std::uint8_t> MakeWav(const WavSpec& spec, std::span<const std::uint8_t> samples) {
  std::vector<std::uint8_t> out;
  // 0xFFFF means no override; any other value is written as given even when it disagrees with
  // channels and bits, such as 0.
  const std::uint16_t align = spec.blockAlignOverride != 0xFFFF
                                  ? spec.blockAlignOverride
                                  : static_cast<std::uint16_t>(spec.channels * spec.bits / 8);
  PutTag(out, "RIFF");
  // The RIFF size counts everything after its own 8 bytes: "WAVE" (4), the fmt header (8),
  // fmtLength, the data header (8) and the samples, so 20 + fmtLength + samples.
  PutU32(out, static_cast<std::uint32_t>(20 + spec.fmtLength + samples.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, spec.fmtLength);
  std::vector<std::uint8_t> fmt;
  PutU16(fmt, spec.tag);
  PutU16(fmt, spec.channels);
  PutU32(fmt, spec.rate);
  // Average bytes per second is rate × align: 22050 × 2 = 44100 for the default mono 16-bit spec.
  PutU32(fmt, spec.rate * align);
  PutU16(fmt, align);
  PutU16(fmt, spec.bits);
  // With fmtLength 40 this writes 22; at 18 or less it writes 0.
  PutU16(fmt, static_cast<std::uint16_t>(spec.fmtLength > 18 ? spec.fmtLength - 18 : 0));
  // The body holds 18 bytes at this point; resize to 16 drops the cbSize just written, and resize
  // to 40 fills the 22 bytes past it with 0xAB.
  fmt.resize(spec.fmtLength, 0xAB);
  out.insert(out.end(), fmt.begin(), fmt.end());
  PutTag(out, "data");
  PutU32(out, static_cast<std::uint32_t>(samples.size()));
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

std::vector<std::uint8_t> Bytes16(std::span<const std::int16_t> samples) {
  std::vector<std::uint8_t> out;
  for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

std::vector<std::int16_t> Sweep(std::uint32_t frames, int channels, std::uint32_t rate) {
  // Interleaved: frames × channels samples, frame i's channel c at i × channels + c.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * channels);
  double phase = 0.0;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The frequency climbs 400 Hz per second from 200 Hz; accumulating the per-sample phase step
    // keeps the wave continuous while the frequency changes.
    const double hz = 200.0 + 400.0 * t;
    phase += 2.0 * 3.141592653589793 * hz / rate;
    for (int c = 0; c < channels; ++c) {
      out[static_cast<std::size_t>(i) * channels + c] =
          static_cast<std::int16_t>(std::lround(9000.0 * std::sin(phase + c * 0.7)));
    }
  }
  return out;
}

std::vector<std::uint8_t> EncodeOgg(std::span<const std::int16_t> pcm, int channels, int rate,
                                    const std::vector<std::string>& comments) {
  return mkdata::EncodeVorbis(pcm, channels, rate, comments);
}

namespace {
struct MemorySource {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};
std::size_t MemRead(void* dst, std::size_t size, std::size_t count, void* src) {
  auto* m = static_cast<MemorySource*>(src);
  // Clamps to the bytes left; at the end of the data nothing is copied.
  const std::size_t n = std::min(size * count, m->bytes.size() - m->position);
  std::memcpy(dst, m->bytes.data() + m->position, n);
  m->position += n;
  // Returns whole items, as fread does.
  return n / size;
}
int MemSeek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemorySource*>(src);
  // SEEK_SET counts from 0, SEEK_CUR from the current position, any other value from the end.
  std::int64_t base = whence == SEEK_SET   ? 0
                      : whence == SEEK_CUR ? static_cast<std::int64_t>(m->position)
                                           : static_cast<std::int64_t>(m->bytes.size());
  const std::int64_t target = base + offset;
  // A target outside 0..size fails with -1 and leaves the position unchanged.
  if (target < 0 || target > static_cast<std::int64_t>(m->bytes.size())) return -1;
  m->position = static_cast<std::size_t>(target);
  return 0;
}
long MemTell(void* src) { return static_cast<long>(static_cast<MemorySource*>(src)->position); }
}  // namespace

std::vector<std::int16_t> DecodeOgg(std::span<const std::uint8_t> file, int* channels, int* rate) {
  MemorySource source{file, 0};
  OggVorbis_File vf;
  // The close callback is null, so ov_clear has nothing to call for the source, which lives on
  // this function's stack.
  const ov_callbacks callbacks = {MemRead, MemSeek, nullptr, MemTell};
  std::vector<std::int16_t> out;
  // A stream that cannot be opened gives an empty result, and channels and rate are left
  // untouched.
  if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) return out;
  vorbis_info* vi = ov_info(&vf, -1);
  if (channels) *channels = vi->channels;
  if (rate) *rate = static_cast<int>(vi->rate);
  char buffer[4096];
  int bitstream = 0;
  for (;;) {
    // Little-endian (0), 2-byte words, signed (1); got is a byte count, so got / 2 samples are
    // appended.
    const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &bitstream);
    // A hole is skipped and reading continues; 0 ends the stream and any other negative value
    // stops reading.
    if (got == OV_HOLE) continue;
    if (got <= 0) break;
    const auto* s = reinterpret_cast<const std::int16_t*>(buffer);
    out.insert(out.end(), s, s + got / 2);
  }
  ov_clear(&vf);
  return out;
}

std::vector<std::uint8_t> MakeSideFile(std::uint32_t cue, std::uint32_t length, bool withCue, bool withAdtl) {
  // Every byte not set below stays zero, including the RIFF size at 4.
  std::vector<std::uint8_t> out(128, 0);
  auto put = [&out](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  std::memcpy(out.data(), "RIFF", 4);
  std::memcpy(out.data() + 8, "WAVE", 4);
  if (withCue) {
    std::memcpy(out.data() + 12, "cue ", 4);
    // Chunk size 28 at 16, one cue point at 20, its id 1 at 24, then the cue value at 28.
    put(16, 28);
    put(20, 1);
    put(24, 1);
    put(28, cue);
  }
  if (withAdtl) {
    std::memcpy(out.data() + 52, "LIST", 4);
    std::memcpy(out.data() + 60, "adtl", 4);
    std::memcpy(out.data() + 64, "ltxt", 4);
    // The ltxt body size 20 at 68, cue id 1 at 72 matching the cue point above, and the length at
    // 76.
    put(68, 20);
    put(72, 1);
    put(76, length);
  }
  return out;
}

// The shell's command -v decides; its output is discarded and only the exit status counts.
bool HaveProgram(const char* name) { return RunCommand(std::string("command -v ") + name + " >/dev/null 2>&1"); }

// std::system returns the shell's status; only 0 counts as success.
bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace soundtest

#include "engine/files/file_system.h"
#include "engine/sound/sound_device.h"
#include "platform/backend.h"
#include "platform/fault_injection.h"
#include "platform/message_box.h"
#include "platform/system.h"

namespace soundtest {

SoundEnvironment::SoundEnvironment(std::uint32_t rate, std::uint32_t periodFrames) {
  // Clears failures and recorded boxes left by an earlier test, so each environment starts clean.
  plat::ClearFaults();
  plat::ClearRecordedMessageBoxes();
  // On failure ok_ stays false and previousDir_ stays empty, so the destructor leaves the current
  // directory alone.
  if (!plat::Init(plat::Backend::Headless)) return;
  previousDir_ = plat::CurrentDirectory();
  // Relative names used by the tests now resolve inside the temporary folder.
  plat::SetCurrentDirectory(dir_.Path().string());
  plat::AudioOutputOptions options;
  options.headlessRate = rate;
  options.headlessPeriodFrames = periodFrames;
  // The headless rate and period are configured before Init is called.
  g_SoundDevice.SetHeadlessOutput(options);
  // Flags 0: no listener is asked for.
  ok_ = g_SoundDevice.Init(plat::WindowToken{true}, 0);
}

SoundEnvironment::~SoundEnvironment() {
  // Teardown runs in reverse: device, file system, directory, platform, then failures.
  g_SoundDevice.Release();
  g_FileSystem.Release();
  // Restores the directory only when the constructor got as far as saving it.
  if (!previousDir_.empty()) plat::SetCurrentDirectory(previousDir_);
  plat::Shutdown();
  plat::ClearFaults();
}

void SoundEnvironment::Put(const std::string& relative, std::span<const std::uint8_t> bytes) const {
  WriteFile(dir_ / relative, bytes);
}

std::vector<std::int16_t> SoundEnvironment::Mix(std::uint32_t frames) const {
  // Stereo output: two interleaved samples per frame.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  plat::MixHeadless(frames, out);
  return out;
}

}  // namespace soundtest
