/*
 * Tests the fixed-order WAV reader CWaveData::Load, reading effects from a selected pack, loading
 * into CSoundBuffer with its refusal message, Refill of a 3D voice, CSoundManager handles and
 * voice rotation, and the chunk-descending CWaveData::ReadWithMmio. Every test opens a
 * SoundEnvironment so relative names land in a fresh folder with the headless device open. Inputs
 * come from MakeWav, from the Chunk and Riff helpers, from the data generator's encoders, or from
 * sox when it is installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/files/file_system.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/wave_data.h"
#include "platform/message_box.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tools/mkdata/sounds.h"

using namespace soundtest;

namespace {

std::vector<std::uint8_t> Samples(std::size_t n) {
  std::vector<std::uint8_t> s(n);
  // 7 is odd and so coprime to 256: any run of up to 256 bytes has no repeated value, so a shifted
  // or dropped byte changes the comparison.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return s;
}

TEST(WaveData, ReadsTheChunksInTheirFixedOrder) {
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  const auto samples = Samples(64);
  // With an 18-byte format chunk its body is bytes 20..37 and the "data" header starts at 38.
  std::vector<std::uint8_t> withList = MakeWav({.fmtLength = 18}, samples);
  {
    // An 18-byte format chunk followed by a LIST chunk before "data".
    std::vector<std::uint8_t> list;
    PutTag(list, "LIST");
    PutU32(list, 4);
    PutTag(list, "INFO");
    // The LIST chunk goes at 20 + 18, between the format body and the "data" header, where the
    // fixed order expects "data".
    withList.insert(withList.begin() + 20 + 18, list.begin(), list.end());
  }
  auto riffx = MakeWav({}, samples);
  // Bytes 0, 8 and 12 hold the RIFF tag, the WAVE form type and the "fmt " tag; each of the three
  // copies breaks one of them.
  std::memcpy(riffx.data(), "RIFX", 4);
  auto notWave = MakeWav({}, samples);
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  auto noFmt = MakeWav({}, samples);
  std::memcpy(noFmt.data() + 12, "fmt_", 4);
  // A "data" chunk with N = 0 and no samples.
  auto emptyData = MakeWav({}, {});
  auto longData = MakeWav({}, samples);
  // For a 16-byte format chunk, "data" sits at 36 and byte 40 is the low byte of N.
  longData[40] = 65;  // N one more than the bytes that follow
  auto hugeFormat = MakeWav({}, samples);
  // Bytes 16..19 are the format chunk's length; setting the low and high bytes gives 0x7F0000F0.
  hugeFormat[16] = 0xF0;
  hugeFormat[19] = 0x7F;  // L far past the end of the file
  auto cut = MakeWav({}, samples);
  // 30 bytes stop inside the format body, which runs from 20 to 35.
  cut.resize(30);
  auto padded = MakeWav({.fmtLength = 17}, samples);  // odd chunk: a pad byte would follow
  // The zero at 37 pads the 17-byte chunk to an even length; the case expects Load to refuse it.
  padded.insert(padded.begin() + 20 + 17, 0);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool loads;
    std::uint16_t cbSize;
  };
  // cbSize follows MakeWav: 40 − 18 = 22 for fmt40, 0 written for fmt18, and dropped by the resize
  // for fmt16.
  const Case cases[] = {
      {"fmt16.wav", MakeWav({.fmtLength = 16}, samples), true, 0},
      {"fmt18.wav", MakeWav({.fmtLength = 18}, samples), true, 0},
      {"fmt40.wav", MakeWav({.fmtLength = 40}, samples), true, 22},
      {"list.wav", withList, false, 0},
      {"riffx.wav", riffx, false, 0},
      {"notwave.wav", notWave, false, 0},
      {"nofmt.wav", noFmt, false, 0},
      {"empty.wav", emptyData, false, 0},
      {"long.wav", longData, false, 0},
      {"hugefmt.wav", hugeFormat, false, 0},
      {"padded.wav", padded, false, 0},
      {"cut.wav", cut, false, 0},
  };
  // All files are written before any load.
  for (const Case& c : cases) env.Put(c.name, c.bytes);
  for (const Case& c : cases) {
    CWaveData wave;
    EXPECT_EQ(wave.Load(c.name), c.loads) << c.name;
    if (!c.loads) continue;
    // All loading cases share the same 64 samples and default mono 16-bit 22050 Hz format, so one
    // set of checks covers them.
    EXPECT_EQ(wave.size, 64u) << c.name;
    EXPECT_EQ(wave.samples, samples) << c.name;
    EXPECT_EQ(wave.format.formatTag, 1) << c.name;
    EXPECT_EQ(wave.format.channels, 1) << c.name;
    EXPECT_EQ(wave.format.samplesPerSec, 22050u) << c.name;
    EXPECT_EQ(wave.format.blockAlign, 2) << c.name;
    EXPECT_EQ(wave.format.bitsPerSample, 16) << c.name;
    EXPECT_EQ(wave.format.cbSize, c.cbSize) << c.name;
  }
  CWaveData missing;
  // A missing file returns false.
  EXPECT_FALSE(missing.Load("nothing.wav"));
}

TEST(WaveData, ReadsEffectsFromTheSelectedPack) {
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  const auto samples = Samples(100);
  CArchive writer;
  // Stereo 8-bit: MakeWav's block align is 2 × 8 / 8 = 2.
  writer.AddBytes("data/se/0003.wav", MakeWav({.channels = 2, .bits = 8}, samples));
  ASSERT_TRUE(writer.Build((env.Dir() / "main.dat").c_str()));
  ASSERT_TRUE(g_FileSystem.SelectArchive(g_FileSystem.OpenArchive(env.Dir() / "main.dat")));
  CWaveData wave;
  // The pack stores lower-case names; the upper-case request is still expected to be found.
  ASSERT_TRUE(wave.Load("DATA/SE/0003.WAV"));
  EXPECT_EQ(wave.samples, samples);
  EXPECT_EQ(wave.format.channels, 2);
  EXPECT_EQ(wave.format.bitsPerSample, 8);
  EXPECT_FALSE(wave.Load("data/se/0004.wav"));
}

TEST(WaveData, ReadsWhatSoxWrites) {
  // The cases need sox to generate their files, so the test is skipped when it is absent.
  if (!HaveProgram("sox")) GTEST_SKIP() << "sox is not installed";
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  struct Case {
    const char* name;
    const char* options;
    std::uint16_t channels, bits;
    std::uint32_t rate;
    bool reads;
  };
  const Case cases[] = {
      {"mono16.wav", "-r 22050 -c 1 -b 16", 1, 16, 22050, true},
      {"stereo8.wav", "-r 11025 -c 2 -b 8", 2, 8, 11025, true},
      {"stereo16.wav", "-r 44100 -c 2 -b 16", 2, 16, 44100, true},
      // 24-bit: sox writes the extensible format with a "fact" chunk before
      // "data", which the fixed chunk order refuses.
      {"mono24.wav", "-r 22050 -c 1 -b 24", 1, 24, 22050, false},
  };
  for (const Case& c : cases) {
    // sox -n synthesises 0.2 seconds of a 440 Hz sine in the given rate, channels and bits.
    ASSERT_TRUE(
        RunCommand(std::string("sox -n ") + c.options + " " + (env.Dir() / c.name) + " synth 0.2 sine 440 2>/dev/null"))
        << c.name;
  }
  for (const Case& c : cases) {
    CWaveData wave;
    ASSERT_EQ(wave.Load(c.name), c.reads) << c.name;
    CSoundBuffer buffer;
    // CSoundBuffer::LoadWave must succeed and fail in step with CWaveData::Load.
    EXPECT_EQ(buffer.LoadWave(c.name), c.reads) << c.name;
    if (!c.reads) continue;
    EXPECT_EQ(wave.format.channels, c.channels) << c.name;
    EXPECT_EQ(wave.format.bitsPerSample, c.bits) << c.name;
    EXPECT_EQ(wave.format.samplesPerSec, c.rate) << c.name;
    // 0.2 s is rate / 5 frames: stereo 8-bit at 11025 Hz gives 2205 × 2 × 1 = 4410 bytes.
    EXPECT_EQ(wave.size, c.rate / 5 * c.channels * c.bits / 8) << c.name;
    EXPECT_EQ(buffer.Buffer()->Size(), wave.size) << c.name;
  }
  // The 24-bit refusals record no box: a file that cannot be read fails silently.
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

TEST(SoundBuffer, AFormatTheDeviceRefusesShowsItsMessage) {
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  const auto samples = Samples(64);
  // Tag 2, three channels and block align 0 all read as WAV data; each must fail at buffer
  // creation with the same message as a missing device.
  env.Put("adpcm.wav", MakeWav({.tag = 2}, samples));
  // 60 bytes are exactly 10 frames of 3 channels × 2 bytes.
  env.Put("three.wav", MakeWav({.channels = 3, .bits = 16}, Samples(60)));
  env.Put("noalign.wav", MakeWav({.blockAlignOverride = 0}, samples));
  for (const char* name : {"adpcm.wav", "three.wav", "noalign.wav"}) {
    plat::ClearRecordedMessageBoxes();
    CSoundBuffer buffer;
    EXPECT_FALSE(buffer.LoadWave(name)) << name;
    // A buffer that failed to load still accepts Play and returns 0.
    EXPECT_EQ(buffer.Play(CSoundBuffer::kPlayOnce), 0) << name;
    ASSERT_EQ(plat::RecordedMessageBoxes().size(), 1u) << name;
    EXPECT_EQ(plat::RecordedMessageBoxes()[0].text, "テンポラリバッファの生成に失敗");
    EXPECT_EQ(plat::RecordedMessageBoxes()[0].caption, "DSound-Error");
  }
}

TEST(SoundBuffer, LoadsExactlyTheSoundAndRestartsWhenPlayedAgain) {
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  std::vector<std::int16_t> ramp(100);
  // The ramp runs 10, 20, …, 1000, so a sample value tells its index: value / 10 − 1.
  for (int i = 0; i < 100; ++i) ramp[i] = static_cast<std::int16_t>(i * 10 + 10);
  env.Put("ramp.wav", mkdata::EncodeWav(ramp, 1, 22050));
  CSoundBuffer buffer;
  ASSERT_TRUE(buffer.LoadWave("ramp.wav"));
  // 100 mono 16-bit samples make 200 bytes.
  EXPECT_EQ(buffer.Buffer()->Size(), 200u);
  EXPECT_EQ(buffer.Play(CSoundBuffer::kPlayOnce), 0);
  auto out = env.Mix(30);
  // out[58] is the left sample of frame 29, ramp[29] = 300: playback starts at the first sample
  // with no added delay or gain.
  EXPECT_EQ(out[58], 300);
  // Played again while sounding: one instance, from the first sample.
  buffer.Play(CSoundBuffer::kPlayOnce);
  out = env.Mix(3);
  // Frames 0 and 1 give 10 and 20: the second Play restarted from the start, not continued from
  // frame 30.
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[2], 20);
  env.Mix(200);
  // Only 97 frames remained after the restart, so mixing 200 more runs past the end and playback
  // stops.
  EXPECT_FALSE(buffer.Buffer()->IsPlaying());

  CSoundBuffer failed;
  EXPECT_FALSE(failed.LoadWave("missing.wav"));
  EXPECT_EQ(failed.Play(CSoundBuffer::kPlayOnce), 0);
  // With nothing loaded, Stop returns 0 as Play does.
  EXPECT_EQ(failed.Stop(), 0);
}

TEST(SoundBuffer, RefillSilencesTheRestOfTheBuffer) {
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  plat::WaveFormat format{1, 1, 22050, 44100, 2, 16, 0};
  std::vector<std::uint8_t> noise(524288, 0x55);
  CSoundBuffer3D voice;
  // 524288 bytes of 0x55 stand in for an earlier, longer sound that Refill must overwrite.
  ASSERT_TRUE(voice.CreateFromData(noise.data(), 524288, format));
  CWaveData wave;
  wave.format = format;
  wave.samples.assign(10000, 0x11);
  wave.size = 10000;
  voice.Buffer()->Play(true);
  // Refilling while playing: afterwards the voice must be stopped with its play position back at
  // 0.
  voice.Refill(wave);
  EXPECT_FALSE(voice.Buffer()->IsPlaying());
  EXPECT_EQ(voice.Buffer()->GetCurrentPosition().play, 0u);
  plat::BufferLock lock;
  ASSERT_EQ(voice.Buffer()->LockAll(lock), plat::kAudioOk);
  for (std::size_t i = 0; i < lock.first.size(); ++i) {
    // The first 10000 bytes are the new sound; everything after is zeroed, with no 0x55 left over.
    ASSERT_EQ(lock.first[i], i < 10000 ? 0x11 : 0x00) << i;
  }
  EXPECT_FLOAT_EQ(voice.Buffer()->MinDistance(), 1.0f);
}

TEST(SoundManager, EffectsLoadPlayAndReleaseByHandle) {
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  env.Put("data/se/0012.wav", MakeWav({}, Samples(40)));
  CSoundManager manager;
  manager.Init();
  // Voices 0 to 31 exist after Init, plain and 3D alike, each 524288 bytes and zero-filled.
  EXPECT_TRUE(manager.Voice(31).Buffer());
  EXPECT_TRUE(manager.Voice3D(0).Buffer()->Is3D());
  EXPECT_EQ(manager.Voice(0).Buffer()->Size(), 524288u);
  for (plat::SoundBuffer* voice : {manager.Voice(0).Buffer(), manager.Voice3D(31).Buffer()}) {
    plat::BufferLock lock;
    ASSERT_EQ(voice->LockAll(lock), plat::kAudioOk);
    EXPECT_TRUE(std::all_of(lock.first.begin(), lock.first.end(), [](std::uint8_t b) { return b == 0; }));
  }

  Handle effect, missing;
  manager.Load(effect, "data/se/0012.wav");
  manager.Load(missing, "data/se/0013.wav");
  ASSERT_FALSE(effect.IsNull());
  // A missing file leaves the handle null and records no box.
  EXPECT_TRUE(missing.IsNull());
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
  manager.Play(missing);  // silent, no error
  manager.Play(effect);
  EXPECT_TRUE(manager.BufferOf(effect)->Buffer()->IsPlaying());

  EXPECT_TRUE(manager.Release(effect));
  // Release succeeds once; a second call on the same handle and a null handle both return false.
  EXPECT_FALSE(manager.Release(effect));
  EXPECT_FALSE(manager.Release(Handle()));
  manager.Play(effect);  // stale: nothing

  Handle wave;
  manager.LoadWaveData(wave, "data/se/0012.wav");
  ASSERT_FALSE(wave.IsNull());
  // 33 calls alternate: the 17 even indices pass false and the 16 odd ones pass true, and the
  // voice counters below advance by those counts.
  for (int i = 0; i < 33; ++i) manager.PlayOnVoice(wave, 1.0f, 2.0f, 3.0f, i % 2 == 1);
  // 17 false calls used plain voices 0..16, so the next plain voice is 17; 16 true calls leave 3D
  // voice 16 next.
  EXPECT_EQ(manager.NextVoice(), 17u);
  EXPECT_EQ(manager.NextVoice3D(), 16u);
  // Voice 16 was the last plain voice started.
  EXPECT_TRUE(manager.Voice(16).Buffer()->IsPlaying());
  EXPECT_TRUE(manager.Release(wave));
  manager.Shutdown();
  // Shutdown frees the voice buffers.
  EXPECT_FALSE(manager.Voice(0).Buffer());
}

}  // namespace

namespace {

// The size field counts the body only; an odd body gets one pad byte, so a 3-byte "junk" chunk
// takes 8 + 3 + 1 = 12 bytes.
std::vector<std::uint8_t> Chunk(const char* tag, std::vector<std::uint8_t> body) {
  std::vector<std::uint8_t> out;
  PutTag(out, tag);
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2) out.push_back(0);
  return out;
}

// "RIFF", the size of what follows, "WAVE", then the chunks as given.
std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> body;
  PutTag(body, "WAVE");
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // The RIFF size is "WAVE" plus the chunks, with any pad bytes.
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The format chunk's body as MakeWav writes it.
std::vector<std::uint8_t> FmtBody(const WavSpec& spec) {
  // Two sample bytes are enough; only bytes 20 to 20 + fmtLength, the format body, are kept.
  const auto wav = MakeWav(spec, std::vector<std::uint8_t>(2));
  return {wav.begin() + 20, wav.begin() + 20 + spec.fmtLength};
}

}  // namespace

TEST(WaveData, ReadWithMmioDescendsThroughTheChunks) {
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  const auto samples = Samples(64);
  const auto odd = Samples(63);
  const auto list = Chunk("LIST", {'I', 'N', 'F', 'O'});
  const auto fmt16 = Chunk("fmt ", FmtBody({}));
  auto fmt15 = FmtBody({});
  // A 15-byte body is shorter than the 16 fields of a PCM format.
  fmt15.resize(15);
  auto noRiffSize = MakeWav({}, samples);
  // Bytes 4..7 hold the RIFF size; all 0xFF must still read.
  noRiffSize[4] = noRiffSize[5] = noRiffSize[6] = noRiffSize[7] = 0xFF;  // streaming writers leave it so
  auto riffx = MakeWav({}, samples);
  std::memcpy(riffx.data(), "RIFX", 4);
  auto longData = MakeWav({}, samples);
  // As in the fixed-order test, N becomes 65 with only 64 bytes after it.
  longData[40] = 65;

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool reads;
    std::size_t sampleBytes;
    std::uint16_t cbSize;
  };
  const Case cases[] = {
      {"fmt16.wav", MakeWav({.fmtLength = 16}, samples), true, 64, 0},
      {"fmt18.wav", MakeWav({.fmtLength = 18}, samples), true, 64, 0},
      {"fmt40.wav", MakeWav({.fmtLength = 40}, samples), true, 64, 22},
      // What the fixed order refuses, the descent finds.
      {"list.wav", Riff({fmt16, list, Chunk("data", samples)}), true, 64, 0},
      {"listfirst.wav", Riff({list, fmt16, Chunk("data", samples)}), true, 64, 0},
      {"odd.wav", Riff({Chunk("junk", {1, 2, 3}), fmt16, Chunk("data", odd)}), true, 63, 0},
      {"norifsize.wav", noRiffSize, true, 64, 0},
      // PCM only; every chunk must fit inside its parent.
      {"adpcm.wav", MakeWav({.tag = 2}, samples), false, 0, 0},
      {"fmt15.wav", Riff({Chunk("fmt ", fmt15), Chunk("data", samples)}), false, 0, 0},
      {"datafirst.wav", Riff({Chunk("data", samples), fmt16}), false, 0, 0},
      {"nodata.wav", Riff({fmt16, list}), false, 0, 0},
      {"emptydata.wav", Riff({fmt16, Chunk("data", {})}), false, 0, 0},
      {"longdata.wav", longData, false, 0, 0},
      {"riffx.wav", riffx, false, 0, 0},
      {"short.wav", {'R', 'I', 'F', 'F'}, false, 0, 0},
  };
  for (const Case& c : cases) env.Put(c.name, c.bytes);
  for (const Case& c : cases) {
    // The output starts as {9, 9} so a refusal can be shown to leave it untouched.
    std::vector<std::uint8_t> read = {9, 9};
    plat::WaveFormat format{};
    std::uint32_t size = 0;
    ASSERT_EQ(CWaveData::ReadWithMmio(c.name, read, format, size), c.reads) << c.name;
    if (!c.reads) {
      EXPECT_EQ(read, (std::vector<std::uint8_t>{9, 9})) << c.name;  // left as it was
      continue;
    }
    EXPECT_EQ(size, c.sampleBytes) << c.name;
    // Only the odd case has 63 bytes; its pad byte must not end up among the samples.
    EXPECT_EQ(read, c.sampleBytes == 64 ? samples : odd) << c.name;
    EXPECT_EQ(format.formatTag, 1) << c.name;
    EXPECT_EQ(format.channels, 1) << c.name;
    EXPECT_EQ(format.samplesPerSec, 22050u) << c.name;
    EXPECT_EQ(format.avgBytesPerSec, 44100u) << c.name;
    EXPECT_EQ(format.blockAlign, 2) << c.name;
    EXPECT_EQ(format.bitsPerSample, 16) << c.name;
    EXPECT_EQ(format.cbSize, c.cbSize) << c.name;
  }
  std::vector<std::uint8_t> read;
  plat::WaveFormat format{};
  std::uint32_t size = 0;
  EXPECT_FALSE(CWaveData::ReadWithMmio("missing.wav", read, format, size));
  // A null name is refused rather than opened.
  EXPECT_FALSE(CWaveData::ReadWithMmio(nullptr, read, format, size));
}

TEST(WaveData, ReadWithMmioReadsLooseFilesOnlyAndAgreesWithTheNormalPath) {
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  const auto samples = Samples(100);
  env.Put("data/se/0001.wav", MakeWav({.channels = 2, .bits = 8}, samples));
  CArchive writer;
  writer.AddBytes("data/se/0002.wav", MakeWav({}, samples));
  ASSERT_TRUE(writer.Build((env.Dir() / "main.dat").c_str()));
  // 0002 exists only inside the pack and 0001 only as a loose file.
  ASSERT_TRUE(g_FileSystem.SelectArchive(g_FileSystem.OpenArchive(env.Dir() / "main.dat")));

  // Loose files are found as the game names them, whatever pack is selected.
  std::vector<std::uint8_t> read;
  plat::WaveFormat format{};
  std::uint32_t size = 0;
  // Backslashes and upper case are also accepted for the loose file.
  ASSERT_TRUE(CWaveData::ReadWithMmio("DATA\\SE\\0001.WAV", read, format, size));
  EXPECT_EQ(read, samples);
  EXPECT_EQ(format.channels, 2);
  EXPECT_EQ(format.bitsPerSample, 8);
  // The packed file is not found, although its pack is selected.
  EXPECT_FALSE(CWaveData::ReadWithMmio("data/se/0002.wav", read, format, size));

  // With no pack selected, the normal path must read the same loose file.
  g_FileSystem.SelectArchive(Handle());
  CWaveData normal;
  ASSERT_TRUE(normal.Load("data/se/0001.wav"));
  EXPECT_EQ(normal.samples, read);
  EXPECT_EQ(normal.format.formatTag, format.formatTag);
  EXPECT_EQ(normal.format.channels, format.channels);
  EXPECT_EQ(normal.format.samplesPerSec, format.samplesPerSec);
  EXPECT_EQ(normal.format.avgBytesPerSec, format.avgBytesPerSec);
  EXPECT_EQ(normal.format.blockAlign, format.blockAlign);
  EXPECT_EQ(normal.format.bitsPerSample, format.bitsPerSample);
  EXPECT_EQ(normal.format.cbSize, format.cbSize);
  // The two readers must agree on every format field and the byte count.
  EXPECT_EQ(normal.size, size);
}

TEST(WaveData, ReadWithMmioReadsWhatSoxWrites) {
  // Skipped like the first sox test when the program is absent.
  if (!HaveProgram("sox")) GTEST_SKIP() << "sox is not installed";
  SoundEnvironment env;
  ASSERT_TRUE(env.ok());
  struct Case {
    const char* name;
    const char* options;
    bool reads;
  };
  // 24-bit: the extensible format tag is not PCM.
  const Case cases[] = {{"mono16.wav", "-r 22050 -c 1 -b 16", true},
                        {"stereo8.wav", "-r 11025 -c 2 -b 8", true},
                        {"mono24.wav", "-r 22050 -c 1 -b 24", false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(
        RunCommand(std::string("sox -n ") + c.options + " " + (env.Dir() / c.name) + " synth 0.2 sine 440 2>/dev/null"))
        << c.name;
    std::vector<std::uint8_t> read;
    plat::WaveFormat format{};
    std::uint32_t size = 0;
    // The 24-bit file is refused here too, so only the readable ones are compared with Load.
    ASSERT_EQ(CWaveData::ReadWithMmio(c.name, read, format, size), c.reads) << c.name;
    if (!c.reads) continue;
    CWaveData normal;
    ASSERT_TRUE(normal.Load(c.name)) << c.name;
    // Both readers must return the same sample bytes for what sox wrote.
    EXPECT_EQ(read, normal.samples) << c.name;
    EXPECT_EQ(format.samplesPerSec, normal.format.samplesPerSec) << c.name;
  }
}
