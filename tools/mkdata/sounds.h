#pragma once
// The generated sound effects: 64 short WAV files "data/se/%04d.wav".
#include <cstdint>
#include <span>
#include <vector>

namespace mkdata {

inline constexpr int kSoundEffectCount = 64;

// A canonical 44-byte-header WAV: "RIFF", "WAVE", a 16-byte "fmt " chunk and
// "data", nothing else.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int channels, int rate);

// Effect n as mono 22 050 Hz 16-bit samples (a short blip, sweep or burst).
std::vector<std::int16_t> RenderSoundEffect(int n);

}  // namespace mkdata
