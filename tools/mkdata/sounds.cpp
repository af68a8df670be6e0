// Sound effects: each number gets its own short sound, so a listener (or a
// test reading the run log) can tell them apart.
#include "tools/mkdata/sounds.h"

#include <cmath>
#include <cstdio>

#include "engine/util/angles.h"
#include "engine/util/byte_io.h"
#include "tools/mkdata/content.h"

namespace mkdata {
namespace {

constexpr int kRate = 22050;

}  // namespace

// Lays out the 44-byte header and then the samples in the order given, so stereo data must come
// already interleaved. The RIFF size is the file size less 8 (36 + dataBytes), and the byte rate
// is rate times blockAlign, e.g. 22050 mono gives 44100.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int channels, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
  ByteWriter out(44 + dataBytes);
  out.Text("RIFF");
  out.U32(36 + dataBytes);
  out.Text("WAVE");
  out.Text("fmt ");
  out.U32(16);
  out.U16(1);
  out.U16(static_cast<std::uint16_t>(channels));
  out.U32(static_cast<std::uint32_t>(rate));
  out.U32(static_cast<std::uint32_t>(rate) * blockAlign);
  out.U16(static_cast<std::uint16_t>(blockAlign));
  out.U16(16);
  out.Text("data");
  out.U32(dataBytes);
  for (std::int16_t s : samples) out.I16(s);
  return out.Take();
}

std::vector<std::int16_t> RenderSoundEffect(int n) {
  // Four kinds by number: rising blip, falling sweep, noise burst, two-tone.
  const int kind = n % 4;
  // Length steps by 20 ms through 0.08-0.22 s with n % 8; n = 5 gives 0.18 s, which is 3969
  // frames.
  const double seconds = 0.08 + 0.02 * (n % 8);
  const auto frames = static_cast<int>(seconds * kRate);
  // Pitch rises a semitone per number over two octaves: n = 12 gives 440 Hz, n = 23 about 831 Hz,
  // and n = 24 starts again at 220 Hz.
  const double base = 220.0 * std::pow(2.0, (n % 24) / 12.0);
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
  std::uint32_t noise = 0x1234567u + static_cast<std::uint32_t>(n) * 7919u;
  double phase = 0.0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / frames;
    double hz = base;
    if (kind == 0) hz = base * (1.0 + t);
    if (kind == 1) hz = base * (2.0 - t);
    if (kind == 3) hz = t < 0.5 ? base : base * 1.5;
    // Phase is accumulated rather than computed from t, so the sweeps and the two-tone switch
    // change pitch without a jump in the wave.
    phase += 2.0 * angles::kPi64 * hz / kRate;
    double v = std::sin(phase) >= 0.0 ? 1.0 : -1.0;  // square wave, clearly audible
    if (kind == 2) {
      noise = noise * 1664525u + 1013904223u;
      v = static_cast<double>(noise >> 16) / 32768.0 - 1.0;
    }
    // Linear fade to silence over the whole sound, with a 64-sample attack ramp against a click at
    // the start; the peak is 8000 of the 16-bit range.
    const double envelope = (1.0 - t) * std::min(1.0, i / 64.0);
    out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(v * envelope * 8000.0));
  }
  return out;
}

void AddSounds(ContentSet& set) {
  for (int n = 0; n < kSoundEffectCount; ++n) {
    char path[32];
    std::snprintf(path, sizeof path, "data/se/%04d.wav", n);
    set.Add(path, EncodeWav(RenderSoundEffect(n), 1, kRate), Pack::Main);
  }
}

}  // namespace mkdata
