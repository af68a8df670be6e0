/*
 * Turns volume and pan into per-side gains and mixes every playing voice into interleaved 16-bit
 * stereo. Each voice keeps a 32.32 fixed-point frame position that moves by its rate over the
 * device rate per output frame, with linear interpolation between neighbouring frames. Mix holds
 * the core's mutex for the whole pass and each voice's data mutex (the one a BufferLock holds)
 * while reading its samples. Without an output array it only advances positions.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace plat {

// Example: -2000 gives 10^-1 = 0.1, -600 about 0.5; values past either end are clamped.
float VolumeToGain(std::int32_t hundredthsDb) {
  if (hundredthsDb <= kVolumeMin) return 0.0f;
  if (hundredthsDb >= kVolumeMax) return 1.0f;
  return static_cast<float>(std::pow(10.0, static_cast<double>(hundredthsDb) / 2000.0));
}

namespace audio {

MixerCore& Core() {
  static MixerCore* core = new MixerCore;  // never destroyed, see the header
  return *core;
}

void UpdateGains(SoundBuffer::State& state) {
  // Example: volume 0 and pan 1000 give gainLeft 10^-0.5, about 0.32, and gainRight 1.
  const float gain = VolumeToGain(state.volume);
  // A pan attenuates the far side only; the near side keeps the volume.
  state.gainLeft = gain * (state.pan > 0 ? VolumeToGain(-state.pan) : 1.0f);
  state.gainRight = gain * (state.pan < 0 ? VolumeToGain(state.pan) : 1.0f);
}

namespace {

inline float SampleAt(const SoundBuffer::State& v, std::uint32_t frame, unsigned channel) {
  const std::uint8_t* p = v.Samples() + static_cast<std::size_t>(frame) * v.format.blockAlign;
  // 8-bit samples are unsigned around 128 and are shifted and scaled to the 16-bit range: 0x80
  // gives 0, 0xFF gives 32512.
  if (v.format.bitsPerSample == 8) return static_cast<float>((static_cast<int>(p[channel]) - 128) * 256);
  const auto s = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2 * channel] | (p[2 * channel + 1] << 8)));
  return static_cast<float>(s);
}

// How far a voice moves per device frame, in 32.32 fixed-point frames.
std::uint64_t Step(const SoundBuffer::State& v, std::uint32_t deviceRate) {
  const std::uint32_t rate = v.frequency != kFrequencyOriginal ? v.frequency : v.format.samplesPerSec;
  // Example: a 22050 Hz voice on a 44100 Hz device steps 2^31, half a frame per output frame.
  return (static_cast<std::uint64_t>(rate) << 32) / deviceRate;
}

void MixVoice(SoundBuffer::State& v, std::uint32_t deviceRate, float* acc, std::uint32_t frames) {
  const std::uint64_t step = Step(v, deviceRate);
  const std::uint64_t end = static_cast<std::uint64_t>(v.frames) << 32;
  const unsigned right = v.format.channels == 2 ? 1u : 0u;
  // Fully muted voices skip reading samples but still advance, so their timing matches an audible
  // one.
  const bool silent = v.gainLeft == 0.0f && v.gainRight == 0.0f;
  for (std::uint32_t f = 0; f < frames; ++f) {
    if (!silent) {
      const auto i = static_cast<std::uint32_t>(v.position >> 32);
      const float frac = static_cast<float>(static_cast<std::uint32_t>(v.position)) * (1.0f / 4294967296.0f);
      float l = SampleAt(v, i, 0);
      float r = SampleAt(v, i, right);
      if (frac != 0.0f) {
        std::uint32_t j = i + 1;
        // Past the last frame a looping voice interpolates toward frame 0; a one-shot holds its
        // last frame.
        if (j >= v.frames) j = v.looping ? 0 : i;
        l += (SampleAt(v, j, 0) - l) * frac;
        r += (SampleAt(v, j, right) - r) * frac;
      }
      acc[2 * f] += l * v.gainLeft;
      acc[2 * f + 1] += r * v.gainRight;
    }
    v.position += step;
    if (v.position >= end) {
      if (v.looping) {
        v.position %= end;
      } else {
        // A one-shot sound ends stopped and rewound.
        v.playing = false;
        v.position = 0;
        // The remaining output frames get nothing from this voice.
        return;
      }
    }
  }
}

// Mixing into nothing (the silent output) only moves the voice on: the
// position MixVoice reaches frame by frame, in one step.
void AdvanceVoice(SoundBuffer::State& v, std::uint32_t deviceRate, std::uint32_t frames) {
  const std::uint64_t end = static_cast<std::uint64_t>(v.frames) << 32;
  const std::uint64_t moved = v.position + Step(v, deviceRate) * frames;
  if (moved < end) {
    v.position = moved;
  } else if (v.looping) {
    v.position = moved % end;
  } else {
    v.playing = false;
    v.position = 0;
  }
}

}  // namespace

void Mix(MixerCore& core, std::uint32_t frames, std::int16_t* out) {
  std::lock_guard<std::mutex> guard(core.mutex);
  // Without a device rate Step would divide by zero, so nothing moves.
  if (core.deviceRate == 0) return;
  if (!out) {
    for (SoundBuffer::State* voice : core.voices) {
      if (voice->playing && voice->frames > 0) AdvanceVoice(*voice, core.deviceRate, frames);
    }
    return;
  }
  // The accumulator is a core member reused across calls, cleared to frames × 2 zeros each time.
  core.accumulator.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
  for (SoundBuffer::State* voice : core.voices) {
    if (!voice->playing || voice->frames == 0) continue;
    std::lock_guard<std::mutex> data(voice->dataMutex);
    MixVoice(*voice, core.deviceRate, core.accumulator.data(), frames);
  }
  for (std::size_t i = 0; i < core.accumulator.size(); ++i) {
    // Sums of several voices can pass the 16-bit range, so they are clamped before rounding to the
    // nearest integer.
    const float s = std::clamp(core.accumulator[i], -32768.0f, 32767.0f);
    out[i] = static_cast<std::int16_t>(std::lrint(s));
  }
}

}  // namespace audio
}  // namespace plat
