// Opening and closing the output of the current back end, and the headless
// output that mixes only when asked.
#include <cstdio>

#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/fault_injection.h"

namespace plat {

using audio::Core;
using audio::OutputKind;

bool OpenAudio(const AudioOutputOptions& options) {
  CloseAudio();
  // The mixer itself refusing is the one failure the caller hears about.
  if (FaultArmed(Fault::InitSound)) return false;
  auto& core = Core();
  const bool cardRefuses = FaultArmed(Fault::AudioOutput);
  if (!cardRefuses) {
    if (CurrentBackend() == Backend::Sdl) {
      if (audio::OpenSdlOutput(core)) return true;
    } else {
      std::uint32_t rate = options.headlessRate;
      std::uint32_t period = options.headlessPeriodFrames;
      if (rate < kFrequencyMin || rate > kFrequencyMax) rate = 44100;
      if (period == 0 || period > kMaxDeviceFrames) period = 512;
      std::lock_guard<std::mutex> guard(core.mutex);
      core.kind = OutputKind::Headless;
      core.deviceRate = rate;
      core.periodFrames = period;
      return true;
    }
  }
  // No sound card: play on silently so every cursor still moves in time,
  // and say so once per run.
  static bool told = false;
  if (!told) {
    told = true;
    std::fprintf(stderr, "no sound output could be opened (%s); playing without sound\n",
                 cardRefuses ? "refused" : audio::LastSdlOutputError());
  }
  audio::StartSilentOutput(core, 44100, 512);
  return true;
}

void CloseAudio() {
  auto& core = Core();
  OutputKind kind;
  {
    std::lock_guard<std::mutex> guard(core.mutex);
    kind = core.kind;
  }
  if (kind == OutputKind::Device) audio::CloseSdlOutput(core);
  if (kind == OutputKind::Silent) audio::StopSilentOutput(core);
  std::lock_guard<std::mutex> guard(core.mutex);
  core.kind = OutputKind::Closed;
}

bool AudioIsOpen() {
  auto& core = Core();
  std::lock_guard<std::mutex> guard(core.mutex);
  return core.kind != OutputKind::Closed;
}

AudioOutputKind CurrentAudioOutput() {
  auto& core = Core();
  std::lock_guard<std::mutex> guard(core.mutex);
  return core.kind;
}

bool AudioIsAudible() {
  auto& core = Core();
  std::lock_guard<std::mutex> guard(core.mutex);
  return core.kind == OutputKind::Device;
}

std::uint32_t AudioDeviceRate() {
  auto& core = Core();
  std::lock_guard<std::mutex> guard(core.mutex);
  return core.deviceRate;
}

std::uint32_t AudioPeriodFrames() {
  auto& core = Core();
  std::lock_guard<std::mutex> guard(core.mutex);
  return core.periodFrames;
}

void MixHeadless(std::uint32_t frames, std::span<std::int16_t> out) {
  auto& core = Core();
  {
    std::lock_guard<std::mutex> guard(core.mutex);
    if (core.kind != OutputKind::Headless) return;
  }
  if (!out.empty() && out.size() < static_cast<std::size_t>(frames) * 2) return;
  audio::Mix(core, frames, out.empty() ? nullptr : out.data());
}

}  // namespace plat
