#pragma once
// The mixer shared by both outputs: the list of live buffers and the routine
// that resamples and sums them. Internal to the audio layer.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/zeroed_block.h"

namespace plat {

struct SoundBuffer::State {
  WaveFormat format;
  // The samples. 16-bit silence is zero, so those buffers start as the
  // system's untouched zero pages and cost nothing until filled.
  ZeroedBlock data;
  std::uint8_t* Samples() const { return static_cast<std::uint8_t*>(data.Data()); }
  std::uint32_t frames = 0;  // whole frames; a partial last frame is never played
  bool with3D = false;
  // Held from Lock to the end of the lock, and by the mixer while it reads.
  std::mutex dataMutex;

  // Everything below is guarded by the mixer's lock.
  bool playing = false;
  bool looping = false;
  std::uint64_t position = 0;  // 32.32 fixed point, in frames
  std::int32_t volume = kVolumeMax;
  std::int32_t pan = 0;
  std::uint32_t frequency = kFrequencyOriginal;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 1.0e9f;
};

namespace audio {

using OutputKind = AudioOutputKind;

struct MixerCore {
  std::mutex mutex;
  std::vector<SoundBuffer::State*> voices;
  OutputKind kind = OutputKind::Closed;
  std::uint32_t deviceRate = 44100;
  std::uint32_t periodFrames = 512;
  std::vector<float> accumulator;
};

// Lives until the process ends, so buffers destroyed by static destructors
// after the output has closed still find it.
MixerCore& Core();

// Mixes `frames` stereo frames into `out` and advances every playing buffer;
// with a null `out` only the buffers advance. Takes the mixer's lock.
void Mix(MixerCore& core, std::uint32_t frames, std::int16_t* out);

// Recomputes a buffer's channel gains from its volume and pan.
void UpdateGains(SoundBuffer::State& state);

// Back ends: each opens its output and sets core.kind, rate and period.
bool OpenSdlOutput(MixerCore& core);
// Why the sdl output could not be opened, for the one line the user is told.
const char* LastSdlOutputError();
void CloseSdlOutput(MixerCore& core);
// Runs the mixer on a clock of its own, into nothing.
void StartSilentOutput(MixerCore& core, std::uint32_t rate, std::uint32_t periodFrames);
void StopSilentOutput(MixerCore& core);
// The silent clock's arithmetic, exact over any length of run: the moment
// `frames` frames at `rate` have played (rounded up, so that moment counts
// them all), and the whole frames played after `elapsed`.
std::chrono::nanoseconds FramesToTime(std::uint64_t frames, std::uint32_t rate);
std::uint64_t TimeToFrames(std::chrono::nanoseconds elapsed, std::uint32_t rate);

}  // namespace audio
}  // namespace plat
