#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/fault_injection.h"

namespace {

plat::WaveFormat Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  plat::WaveFormat f;
  f.formatTag = plat::kWaveFormatPcm;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  f.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = f.blockAlign * rate;
  return f;
}

// A headless output at 22 050 Hz with a 256-frame period, closed at the end.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ClearFaults();
    ASSERT_TRUE(plat::Init(plat::Backend::Headless));
    plat::AudioOutputOptions options;
    options.headlessRate = 22050;
    options.headlessPeriodFrames = 256;
    ASSERT_TRUE(plat::OpenAudio(options));
  }
  void TearDown() override {
    plat::CloseAudio();
    plat::Shutdown();
    plat::ClearFaults();
  }

  // A mono 16-bit buffer holding `samples`.
  std::unique_ptr<plat::SoundBuffer> Mono(const std::vector<std::int16_t>& samples, std::uint32_t rate = 22050) {
    auto buffer = plat::CreateSoundBuffer(Pcm(1, rate, 16), static_cast<std::uint32_t>(samples.size() * 2));
    EXPECT_TRUE(buffer);
    plat::BufferLock lock;
    EXPECT_EQ(buffer->LockAll(lock), plat::kAudioOk);
    lock.Write(std::span(reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * 2));
    return buffer;
  }

  std::vector<std::int16_t> Mix(std::uint32_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    plat::MixHeadless(frames, out);
    return out;
  }
};

// Where a buffer stands after a mix.
struct BufferState {
  std::uint32_t play = 0;
  bool playing = false;
  bool operator==(const BufferState&) const = default;
};

std::vector<std::int16_t> Ramp(int n, int scale = 100) {
  std::vector<std::int16_t> v(n);
  for (int i = 0; i < n; ++i) v[i] = static_cast<std::int16_t>((i + 1) * scale);
  return v;
}

TEST_F(AudioTest, CursorsStartAtZeroAndTheWriteCursorLeadsOnlyWhilePlaying) {
  auto buffer = Mono(Ramp(4000));
  EXPECT_EQ(buffer->GetCurrentPosition().play, 0u);
  EXPECT_EQ(buffer->GetCurrentPosition().write, 0u);
  ASSERT_EQ(buffer->Play(true), plat::kAudioOk);
  // One device period (256 frames at the buffer's own rate) plus one frame.
  EXPECT_EQ(buffer->GetCurrentPosition().write, 257u * 2);
  Mix(100);
  EXPECT_EQ(buffer->GetCurrentPosition().play, 200u);
  EXPECT_EQ(buffer->GetCurrentPosition().write, 200u + 257u * 2);
  buffer->Stop();
  // Stop keeps the position; the write cursor falls back onto it.
  EXPECT_EQ(buffer->GetCurrentPosition().play, 200u);
  EXPECT_EQ(buffer->GetCurrentPosition().write, 200u);
  buffer->Play(false);
  Mix(1);
  EXPECT_EQ(buffer->GetCurrentPosition().play, 202u);
}

TEST_F(AudioTest, OneShotStopsAtItsEndAndLoopingWraps) {
  auto once = Mono(Ramp(10));
  once->Play(false);
  auto out = Mix(16);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[2 * i], (i + 1) * 100) << i;
  for (int i = 10; i < 16; ++i) EXPECT_EQ(out[2 * i], 0) << i;
  EXPECT_FALSE(once->IsPlaying());

  auto loop = Mono(Ramp(10));
  loop->Play(true);
  out = Mix(25);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(out[2 * i], (i % 10 + 1) * 100) << i;
    EXPECT_EQ(out[2 * i + 1], out[2 * i]) << "mono plays on both sides at unit gain";
  }
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_EQ(loop->GetCurrentPosition().play, 10u);
}

TEST_F(AudioTest, LockReturnsTwoRegionsAcrossTheWrapAndRefusesBadRanges) {
  auto buffer = plat::CreateSoundBuffer(Pcm(2, 44100, 16), 1000);
  ASSERT_TRUE(buffer);
  plat::BufferLock lock;
  ASSERT_EQ(buffer->Lock(900, 300, lock), plat::kAudioOk);
  EXPECT_EQ(lock.first.size(), 100u);
  EXPECT_EQ(lock.second.size(), 200u);
  EXPECT_EQ(lock.second.data() + 900, lock.first.data());
  lock = plat::BufferLock{};
  ASSERT_EQ(buffer->Lock(0, 1000, lock), plat::kAudioOk);
  EXPECT_EQ(lock.first.size(), 1000u);
  EXPECT_TRUE(lock.second.empty());
  lock = plat::BufferLock{};
  EXPECT_NE(buffer->Lock(1000, 4, lock), plat::kAudioOk);
  EXPECT_NE(buffer->Lock(0, 0, lock), plat::kAudioOk);
  EXPECT_NE(buffer->Lock(0, 1001, lock), plat::kAudioOk);
}

TEST_F(AudioTest, VolumeIsInHundredthsOfADecibel) {
  EXPECT_FLOAT_EQ(plat::VolumeToGain(0), 1.0f);
  EXPECT_FLOAT_EQ(plat::VolumeToGain(-2000), 0.1f);
  EXPECT_NEAR(plat::VolumeToGain(-602), 0.5f, 0.001f);
  EXPECT_EQ(plat::VolumeToGain(-10000), 0.0f);

  auto buffer = Mono(std::vector<std::int16_t>(64, 20000));
  buffer->Play(true);
  EXPECT_EQ(buffer->SetVolume(-602), plat::kAudioOk);
  EXPECT_NEAR(Mix(4)[0], 10000, 20);
  EXPECT_EQ(buffer->SetVolume(-10000), plat::kAudioOk);
  EXPECT_EQ(Mix(4)[0], 0);
  EXPECT_EQ(buffer->SetVolume(1), plat::kAudioInvalidParam);
  EXPECT_EQ(buffer->SetVolume(-10001), plat::kAudioInvalidParam);
  EXPECT_EQ(buffer->GetVolume(), -10000);
}

TEST_F(AudioTest, PanAttenuatesTheFarSideAndFrequencyChangesTheRate) {
  auto buffer = Mono(std::vector<std::int16_t>(4000, 10000));
  buffer->Play(true);
  ASSERT_EQ(buffer->SetPan(plat::kPanLeft), plat::kAudioOk);
  auto out = Mix(2);
  EXPECT_EQ(out[0], 10000);
  EXPECT_EQ(out[1], 0);
  ASSERT_EQ(buffer->SetPan(2000), plat::kAudioOk);
  out = Mix(2);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[1], 10000);
  EXPECT_EQ(buffer->SetPan(10001), plat::kAudioInvalidParam);

  buffer->SetCurrentPosition(0);
  ASSERT_EQ(buffer->SetFrequency(44100), plat::kAudioOk);
  Mix(100);
  EXPECT_EQ(buffer->GetCurrentPosition().play, 400u);
  EXPECT_EQ(buffer->SetFrequency(99), plat::kAudioInvalidParam);
  EXPECT_EQ(buffer->SetFrequency(0), plat::kAudioOk);
  EXPECT_EQ(buffer->GetFrequency(), 22050u);
}

TEST_F(AudioTest, ResamplesLinearlyConverts8BitAndSaturatesTheSum) {
  // 11 025 Hz into 22 050 Hz: every other output frame lies half-way.
  auto slow = Mono({0, 1000, 2000, 3000}, 11025);
  slow->Play(false);
  auto out = Mix(6);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 500);
  EXPECT_EQ(out[4], 1000);
  EXPECT_EQ(out[6], 1500);
  slow->Stop();

  auto eight = plat::CreateSoundBuffer(Pcm(2, 22050, 8), 4);
  ASSERT_TRUE(eight);
  {
    plat::BufferLock lock;
    ASSERT_EQ(eight->LockAll(lock), plat::kAudioOk);
    const std::uint8_t samples[4] = {0x80, 0xFF, 0x00, 0x80};
    lock.Write(samples);
  }
  eight->Play(false);
  out = Mix(2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 127 * 256);
  EXPECT_EQ(out[2], -32768);
  EXPECT_EQ(out[3], 0);

  auto a = Mono(std::vector<std::int16_t>(8, 30000));
  auto b = Mono(std::vector<std::int16_t>(8, 30000));
  auto c = Mono(std::vector<std::int16_t>(8, -30000));
  a->Play(false);
  b->Play(false);
  EXPECT_EQ(Mix(1)[0], 32767);
  c->Play(false);
  EXPECT_EQ(Mix(1)[0], 30000);
}

// Nothing is written into a new buffer, yet played before it is filled (or
// after only part of it is) it sounds silence, also where a freed buffer's
// noise could have been left in reused memory.
TEST_F(AudioTest, NewBuffersAreSilentBeforeAndAroundWhatIsWritten) {
  struct Case {
    std::uint16_t channels, bits;
    std::uint32_t bytes;
  };
  // The voices' 512 KiB and a 4 MiB buffer take other ways to their memory
  // than small ones.
  const Case cases[] = {{1, 16, 1000}, {2, 16, 524288}, {1, 8, 1000}, {2, 8, 4u << 20}, {1, 16, 4u << 20}};
  for (const Case& c : cases) {
    const std::uint8_t silence = c.bits == 8 ? 0x80 : 0x00;
    for (int round = 0; round < 2; ++round) {
      auto buffer = plat::CreateSoundBuffer(Pcm(c.channels, 22050, c.bits), c.bytes);
      ASSERT_TRUE(buffer);
      {
        plat::BufferLock lock;
        ASSERT_EQ(buffer->LockAll(lock), plat::kAudioOk);
        ASSERT_EQ(lock.first.size(), c.bytes);
        EXPECT_TRUE(std::all_of(lock.first.begin(), lock.first.end(), [&](std::uint8_t b) { return b == silence; }))
            << c.bits << "-bit, " << c.bytes << " bytes, round " << round;
        // A loud first half, written through the lock as the music player does.
        std::fill(lock.first.begin(), lock.first.begin() + c.bytes / 2, std::uint8_t{0x70});
      }
      ASSERT_EQ(buffer->SetCurrentPosition(c.bytes / 2 + 64), plat::kAudioOk);
      buffer->Play(false);
      const auto out = Mix(16);
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }))
          << c.bits << "-bit, " << c.bytes << " bytes, round " << round;
      // Freed with the loud half in it before the second round.
    }
  }
}

TEST_F(AudioTest, RefusesFormatsAndSizesItCannotPlay) {
  struct Case {
    const char* what;
    plat::WaveFormat format;
    std::uint32_t bytes;
    bool with3D;
  };
  plat::WaveFormat tag2 = Pcm(1, 22050, 16);
  tag2.formatTag = 2;
  plat::WaveFormat threeChannels = Pcm(3, 22050, 16);
  plat::WaveFormat zeroAlign = Pcm(1, 22050, 16);
  zeroAlign.blockAlign = 0;
  plat::WaveFormat bits24 = Pcm(1, 22050, 24);
  const Case cases[] = {
      {"ADPCM tag", tag2, 100, false},
      {"three channels", threeChannels, 120, false},
      {"block alignment 0", zeroAlign, 100, false},
      {"24-bit", bits24, 99, false},
      {"rate 50", Pcm(1, 50, 16), 100, false},
      {"rate 200 001", Pcm(1, 200001, 16), 100, false},
      {"3 bytes", Pcm(1, 22050, 8), 3, false},
      {"256 MB", Pcm(1, 22050, 16), 0x10000000, false},
      {"3D stereo", Pcm(2, 22050, 16), 100, true},
  };
  for (const Case& c : cases) EXPECT_FALSE(plat::CreateSoundBuffer(c.format, c.bytes, c.with3D)) << c.what;
  EXPECT_TRUE(plat::CreateSoundBuffer(Pcm(1, 22050, 16), 100, true));
}

TEST_F(AudioTest, MixingIntoNothingMovesBuffersExactlyAsMixingDoes) {
  // The silent output mixes into nothing and only moves the buffers on; it
  // must leave them where mixing frame by frame would, rate for rate.
  struct Case {
    const char* what;
    std::uint32_t rate;       // the buffer's own
    std::uint32_t frequency;  // 0: its own rate
    int frames;               // the buffer's length
    std::uint32_t startByte;
    bool looping;
    std::uint32_t mixFrames;
  };
  const Case cases[] = {
      {"once, short of the end", 22050, 0, 1000, 0, false, 499},
      {"once, ending on the last frame", 22050, 0, 1000, 0, false, 500},
      {"once, from the middle past the end", 44100, 0, 1000, 1200, false, 150},
      {"looping, wrapping many times", 22050, 0, 3, 2, true, 1000},
      {"looping, resampled up with a fraction", 30000, 0, 777, 0, true, 1024},
      {"looping, slowed by its frequency", 44100, 11025, 500, 998, true, 1024},
      {"looping, at the highest rate", 22050, 200000, 4000, 0, true, 1024},
  };
  for (const Case& c : cases) {
    BufferState after[2];  // mixed, then moved on
    for (bool intoNothing : {false, true}) {
      auto buffer = Mono(Ramp(c.frames, 1), c.rate);
      buffer->SetCurrentPosition(c.startByte);
      if (c.frequency) buffer->SetFrequency(c.frequency);
      buffer->Play(c.looping);
      // Twice, so a fraction of a frame gone astray in the first shows.
      for (int pass = 0; pass < 2; ++pass) {
        if (intoNothing) {
          plat::MixHeadless(c.mixFrames);
        } else {
          Mix(c.mixFrames);
        }
      }
      after[intoNothing] = {buffer->GetCurrentPosition().play, buffer->IsPlaying()};
    }
    EXPECT_EQ(after[1], after[0]) << c.what;
  }
}

TEST_F(AudioTest, BuffersNeedAnOpenOutputAndSurviveItsClosing) {
  auto buffer = Mono(Ramp(10));
  buffer->Play(true);
  plat::CloseAudio();
  EXPECT_FALSE(plat::CreateSoundBuffer(Pcm(1, 22050, 16), 100));
  plat::MixHeadless(10);  // nothing mixes while closed
  EXPECT_EQ(buffer->GetCurrentPosition().play, 0u);
  buffer.reset();
}

TEST(AudioOutput, ARefusingSoundCardRunsSilentWithMovingCursors) {
  plat::ClearFaults();
  ASSERT_TRUE(plat::Init(plat::Backend::Headless));
  plat::ArmFault(plat::Fault::AudioOutput);
  const auto opened = std::chrono::steady_clock::now();
  ASSERT_TRUE(plat::OpenAudio());
  EXPECT_EQ(plat::CurrentAudioOutput(), plat::AudioOutputKind::Silent);
  EXPECT_FALSE(plat::AudioIsAudible());
  auto buffer = plat::CreateSoundBuffer(Pcm(1, 44100, 16), 44100 * 2 * 4);
  ASSERT_TRUE(buffer);
  buffer->Play(true);
  // A quarter of a second of sound (mono 16-bit) moves the cursor, and never
  // sooner than a quarter of a second after the output opened: the silent
  // clock plays in time, not ahead of it.
  constexpr std::uint32_t kQuarterSecond = 44100 / 4 * 2;
  while (buffer->GetCurrentPosition().play < kQuarterSecond &&
         std::chrono::steady_clock::now() - opened < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(buffer->GetCurrentPosition().play, kQuarterSecond);
  EXPECT_GE(std::chrono::steady_clock::now() - opened, std::chrono::milliseconds(250));
  buffer.reset();
  plat::CloseAudio();
  plat::ArmFault(plat::Fault::InitSound);
  EXPECT_FALSE(plat::OpenAudio());
  plat::ClearFaults();
  plat::Shutdown();
}

TEST(AudioOutput, SilentClockTimesPeriodsExactlyOverAnyLengthOfRun) {
  using std::chrono::nanoseconds;
  // One period of 512 frames at 44 100 Hz lasts 11 609 977.3 ns: the moment
  // it has played is rounded up, so a wake-up then always finds it due.
  EXPECT_EQ(plat::audio::FramesToTime(512, 44100), nanoseconds(11609978));
  EXPECT_EQ(plat::audio::TimeToFrames(nanoseconds(11609977), 44100), 511u);
  EXPECT_EQ(plat::audio::TimeToFrames(nanoseconds(-5), 44100), 0u);
  // A year of frames and more: no overflow on the way.
  const std::uint64_t year = 44100ull * 3600 * 24 * 365;
  EXPECT_EQ(plat::audio::FramesToTime(year + 1, 44100), nanoseconds(3600ll * 24 * 365 * 1000000000 + 22676));
  for (std::uint32_t rate : {8000u, 22050u, 44100u, 48000u, 200000u}) {
    for (std::uint64_t frames : {std::uint64_t{1}, std::uint64_t{511}, std::uint64_t{512} * 86133, year * 3 + 7}) {
      const nanoseconds due = plat::audio::FramesToTime(frames, rate);
      EXPECT_EQ(plat::audio::TimeToFrames(due, rate), frames) << rate << " Hz, frame " << frames;
      EXPECT_EQ(plat::audio::TimeToFrames(due - nanoseconds(1), rate), frames - 1) << rate << " Hz, frame " << frames;
    }
  }
}

TEST(AudioOutput, SdlOutputOpensOrFallsBackToSilence) {
  // Whatever the machine has: a device (kept to at most 1024 frames a period)
  // or, with none, the silent output.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_TRUE(plat::Init(plat::Backend::Headless));
  plat::Shutdown();
  std::string error;
  if (!plat::Init(plat::Backend::Sdl, &error)) GTEST_SKIP() << "no display: " << error;
  ASSERT_TRUE(plat::OpenAudio());
  const auto kind = plat::CurrentAudioOutput();
  EXPECT_TRUE(kind == plat::AudioOutputKind::Device || kind == plat::AudioOutputKind::Silent);
  EXPECT_LE(plat::AudioPeriodFrames(), plat::kMaxDeviceFrames);
  plat::CloseAudio();
  plat::Shutdown();
}

}  // namespace
