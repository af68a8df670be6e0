// The sdl output: SDL's audio callback runs the mixer. Also the silent output
// that stands in when no sound card opens.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/sync.h"

namespace plat::audio {
namespace {

SDL_AudioDeviceID g_device = 0;

void Callback(void* userdata, Uint8* stream, int len) {
  auto* core = static_cast<MixerCore*>(userdata);
  const auto frames = static_cast<std::uint32_t>(len) / 4;  // stereo 16-bit
  Mix(*core, frames, reinterpret_cast<std::int16_t*>(stream));
}

constexpr std::uint64_t kNanosecondsPerSecond = 1000000000u;

// The silent output's thread and its stop request (the condition cuts its
// sleep short). Heap-held and never destroyed: a program that ends without
// closing the output must not trip over a running thread's destructor, or a
// condition it waits on, at exit.
struct SilentClock {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable stop;
  bool running = false;
};
SilentClock& Silent() {
  static auto* clock = new SilentClock;
  return *clock;
}

void SilentLoop(MixerCore* core, std::uint32_t rate, std::uint32_t period) {
  SetCurrentThreadName("audio-clock");
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::uint64_t mixed = 0;
  SilentClock& silent = Silent();
  std::unique_lock<std::mutex> guard(silent.mutex);
  while (silent.running) {
    // Sleeps to the moment the next period has played, as a sound card
    // would ask for it, rather than waking early to look.
    if (silent.stop.wait_until(guard, start + FramesToTime(mixed + period, rate), [&] { return !silent.running; })) {
      break;
    }
    // A late wake-up (a busy machine) catches up with every period due.
    const std::uint64_t due = TimeToFrames(Clock::now() - start, rate);
    guard.unlock();
    for (; mixed + period <= due; mixed += period) Mix(*core, period, nullptr);
    guard.lock();
  }
}

}  // namespace

std::chrono::nanoseconds FramesToTime(std::uint64_t frames, std::uint32_t rate) {
  // Whole seconds apart from the rest keeps frames × 10^9 from overflowing.
  const std::uint64_t rest = (frames % rate * kNanosecondsPerSecond + rate - 1) / rate;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(frames / rate * kNanosecondsPerSecond + rest));
}

std::uint64_t TimeToFrames(std::chrono::nanoseconds elapsed, std::uint32_t rate) {
  if (elapsed.count() <= 0) return 0;
  const auto ns = static_cast<std::uint64_t>(elapsed.count());
  return ns / kNanosecondsPerSecond * rate + ns % kNanosecondsPerSecond * rate / kNanosecondsPerSecond;
}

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
  SilentClock& silent = Silent();
  {
    std::lock_guard<std::mutex> guard(silent.mutex);
    silent.running = true;
  }
  silent.thread = std::thread(SilentLoop, &core, rate, periodFrames);
}

void StopSilentOutput(MixerCore&) {
  SilentClock& silent = Silent();
  {
    std::lock_guard<std::mutex> guard(silent.mutex);
    silent.running = false;
  }
  silent.stop.notify_all();
  if (silent.thread.joinable()) silent.thread.join();
}

}  // namespace plat::audio
