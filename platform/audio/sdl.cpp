// The sdl output: SDL's audio callback runs the mixer. Also the silent output
// that stands in when no sound card opens.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/mixer.h"

namespace plat::audio {
namespace {

SDL_AudioDeviceID g_device = 0;

void Callback(void* userdata, Uint8* stream, int len) {
  auto* core = static_cast<MixerCore*>(userdata);
  const auto frames = static_cast<std::uint32_t>(len) / 4;  // stereo 16-bit
  Mix(*core, frames, reinterpret_cast<std::int16_t*>(stream));
}

// Heap-held and never destroyed: a program that ends without closing the
// output must not trip over a running thread's destructor at exit.
std::thread& SilentThread() {
  static auto* thread = new std::thread;
  return *thread;
}
std::atomic<bool> g_silentRunning{false};

void SilentLoop(MixerCore* core, std::uint32_t rate, std::uint32_t period) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::uint64_t mixed = 0;
  while (g_silentRunning.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    const std::uint64_t due = static_cast<std::uint64_t>(elapsed) * rate / 1000000;
    while (mixed + period <= due && g_silentRunning.load()) {
      Mix(*core, period, nullptr);
      mixed += period;
    }
  }
}

}  // namespace

const char* LastSdlOutputError() {
  const char* error = SDL_GetError();
  return error != nullptr && error[0] != '\0' ? error : "no audio device";
}

bool OpenSdlOutput(MixerCore& core) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = Callback;
  want.userdata = &core;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(core.mutex);
    core.kind = OutputKind::Device;
    core.deviceRate = have.freq > 0 ? static_cast<std::uint32_t>(have.freq) : 44100;
    core.periodFrames = have.samples > 0 ? have.samples : 512;
    if (core.periodFrames > kMaxDeviceFrames) core.periodFrames = kMaxDeviceFrames;
  }
  g_device = device;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void CloseSdlOutput(MixerCore&) {
  if (g_device != 0) {
    // Waits for a running callback, which needs the mixer's lock: the caller
    // must not hold it.
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void StartSilentOutput(MixerCore& core, std::uint32_t rate, std::uint32_t periodFrames) {
  StopSilentOutput(core);
  {
    std::lock_guard<std::mutex> guard(core.mutex);
    core.kind = OutputKind::Silent;
    core.deviceRate = rate;
    core.periodFrames = periodFrames;
  }
  g_silentRunning = true;
  SilentThread() = std::thread(SilentLoop, &core, rate, periodFrames);
}

void StopSilentOutput(MixerCore&) {
  g_silentRunning = false;
  if (SilentThread().joinable()) SilentThread().join();
}

}  // namespace plat::audio
