// Mixing cost of many voices and decoding cost of one music chunk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/sound/bgm_player.h"
#include "engine/sound/ogg_stream.h"
#include "platform/audio/audio.h"
#include "platform/backend.h"
#include "platform/system.h"
#include "tools/mkdata/music.h"

namespace {

// Builds a 16-bit PCM format, so each frame takes two bytes per channel; for stereo at 22050 Hz,
// blockAlign is 4 and avgBytesPerSec is 4 * 22050 = 88200.
plat::WaveFormat Format(std::uint16_t channels, std::uint32_t rate) {
  plat::WaveFormat f;
  f.formatTag = plat::kWaveFormatPcm;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = 16;
  f.blockAlign = static_cast<std::uint16_t>(channels * 2);
  f.avgBytesPerSec = f.blockAlign * rate;
  return f;
}

// 64 looping voices of mixed rates and channel counts into one 1024-frame
// device period at 44 100 Hz.
void BM_Mix64Voices(benchmark::State& state) {
  // The headless back end mixes only when MixHeadless is called, so the timed loop alone decides
  // how much mixing happens.
  plat::Init(plat::Backend::Headless);
  plat::AudioOutputOptions options;
  options.headlessRate = 44100;
  options.headlessPeriodFrames = 1024;
  plat::OpenAudio(options);
  std::vector<std::unique_ptr<plat::SoundBuffer>> voices;
  for (int i = 0; i < 64; ++i) {
    // Rates cycle 44100, 22050, 11025 with i % 3, and channel counts alternate mono and stereo
    // with i % 2, so the voices are spread over all six combinations.
    const std::uint32_t rate = i % 3 == 0 ? 44100 : i % 3 == 1 ? 22050 : 11025;
    auto voice = plat::CreateSoundBuffer(Format(static_cast<std::uint16_t>(1 + i % 2), rate), 65536);
    plat::BufferLock lock;
    voice->LockAll(lock);
    // Writes the pattern k * 7 + i over the locked bytes, so no voice is silent and no two voices
    // are alike.
    for (std::size_t k = 0; k < lock.first.size(); ++k) lock.first[k] = static_cast<std::uint8_t>(k * 7 + i);
    // The lock is replaced with an empty one before the voice is given its volume and started.
    lock = plat::BufferLock{};
    voice->SetVolume(-600);
    voice->Play(true);
    voices.push_back(std::move(voice));
  }
  // Holds two 16-bit values per frame for the 1024-frame period that each call mixes.
  std::vector<std::int16_t> out(2 * 1024);
  for (auto _ : state) {
    plat::MixHeadless(1024, out);
    benchmark::DoNotOptimize(out.data());
  }
  // Items are mixed frames: 1024 per iteration.
  state.SetItemsProcessed(state.iterations() * 1024);
  // The voices are destroyed before the audio is closed and the platform is shut down.
  voices.clear();
  plat::CloseAudio();
  plat::Shutdown();
}
BENCHMARK(BM_Mix64Voices);

// One 32 KB chunk of a looping generated track, as the music thread decodes it.
void BM_DecodeChunk(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "talvenik_audio_bench";
  // The folders mirror the relative path that the stream opens below, once the working directory
  // has moved here.
  std::filesystem::create_directories(dir / "data/bgm");
  const auto ogg = mkdata::EncodeVorbis(mkdata::RenderTrack("stage01"), mkdata::kMusicChannels, mkdata::kMusicRate,
                                        {mkdata::LoopComment(1000, 4000)});
  {
    std::ofstream out(dir / "data/bgm/stage01.ogg", std::ios::binary);
    out.write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
  }
  // The previous directory is kept so that it can be restored after the run.
  const std::string previous = plat::CurrentDirectory();
  plat::SetCurrentDirectory(dir.string());
  {
    COggStream stream;
    stream.Open("data/bgm/stage01.ogg");
    std::vector<std::uint8_t> chunk(CBgmPlayer::kChunkBytes);
    for (auto _ : state) {
      benchmark::DoNotOptimize(stream.Read(chunk.data(), CBgmPlayer::kChunkBytes));
    }
    state.SetBytesProcessed(state.iterations() * CBgmPlayer::kChunkBytes);
  }
  // The file system is released before the old directory is restored and the temporary tree is
  // removed.
  g_FileSystem.Release();
  plat::SetCurrentDirectory(previous);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DecodeChunk);

}  // namespace
