#pragma once
// Test data for the sound tests: WAV files built byte by byte, Ogg Vorbis
// tracks encoded with libvorbisenc, reference decodes and a scratch folder.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace soundtest {

// A folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadFile(const std::string& path);

// Little-endian writers.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v);
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v);
void PutTag(std::vector<std::uint8_t>& out, const char* tag);

struct WavSpec {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::uint32_t fmtLength = 16;               // bytes of the format chunk (16, 18, 40, ...)
  std::uint16_t blockAlignOverride = 0xFFFF;  // 0xFFFF: channels × bits / 8
};
// "RIFF", size, "WAVE", "fmt " with `fmtLength` bytes, "data", N, samples.
std::vector<std::uint8_t> MakeWav(const WavSpec& spec, std::span<const std::uint8_t> samples);
std::vector<std::uint8_t> Bytes16(std::span<const std::int16_t> samples);

// A tone whose pitch keeps rising, so no stretch of it repeats: a sample
// position can be recognised from the samples around it.
std::vector<std::int16_t> Sweep(std::uint32_t frames, int channels, std::uint32_t rate);

// Encodes interleaved 16-bit PCM as Ogg Vorbis with the given comments
// ("COMMENT=Region ..."), the way the data generator does.
std::vector<std::uint8_t> EncodeOgg(std::span<const std::int16_t> pcm, int channels, int rate,
                                    const std::vector<std::string>& comments = {});

// Decodes a whole Ogg Vorbis file from memory (interleaved 16-bit samples).
std::vector<std::int16_t> DecodeOgg(std::span<const std::uint8_t> file, int* channels = nullptr, int* rate = nullptr);

// 128 bytes of region data laid out unlike the generator's side file
// (mkdata::EncodeLoopSideFile, for a well-formed one): "cue " at 12 with `cue`
// at 28, "adtl" at 60 with `length` at 76, either chunk left out on request,
// for the scan's broken and unusual variants.
std::vector<std::uint8_t> MakeSideFile(std::uint32_t cue, std::uint32_t length, bool withCue = true,
                                       bool withAdtl = true);

// True when a program is on the PATH.
bool HaveProgram(const char* name);
// Runs a shell command; true when it exits with 0.
bool RunCommand(const std::string& command);

}  // namespace soundtest

namespace soundtest {

// The headless platform with the sound device open at `rate` (a 256-frame
// period), the current directory a fresh temporary folder, loose files as the
// file system's source. Everything is released again at the end.
class SoundEnvironment {
 public:
  explicit SoundEnvironment(std::uint32_t rate = 22050, std::uint32_t periodFrames = 256);
  ~SoundEnvironment();
  SoundEnvironment(const SoundEnvironment&) = delete;
  SoundEnvironment& operator=(const SoundEnvironment&) = delete;

  bool ok() const { return ok_; }
  const TempDir& Dir() const { return dir_; }
  // Writes a file below the temporary folder.
  void Put(const std::string& relative, std::span<const std::uint8_t> bytes) const;
  // Mixes frames on the headless output and returns them (stereo).
  std::vector<std::int16_t> Mix(std::uint32_t frames) const;

 private:
  TempDir dir_;
  std::string previousDir_;
  bool ok_ = false;
};

}  // namespace soundtest
