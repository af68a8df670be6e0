// The primary buffer and the 3D listener it hands out.
#include <atomic>

#include "platform/audio/audio.h"
#include "platform/fault_injection.h"

namespace plat {
namespace {

// Counters are atomic because creating and destroying these objects takes no mutex; each counts
// objects, not their states.
std::atomic<std::uint32_t> g_livePrimaries{0};
std::atomic<std::uint32_t> g_liveListeners{0};

}  // namespace

struct PrimaryBuffer::State {
  bool with3D = false;
};

struct AudioListener::State {
  // The primary buffer the listener came from stays while the listener does.
  std::shared_ptr<PrimaryBuffer::State> primary;
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

std::unique_ptr<PrimaryBuffer> CreatePrimaryBuffer(bool with3D) {
  // FaultArmed lets a test make creation fail while the output is open.
  if (!AudioIsOpen() || FaultArmed(Fault::PrimaryBuffer)) return nullptr;
  std::unique_ptr<PrimaryBuffer> buffer(new PrimaryBuffer);
  buffer->state_ = std::make_shared<PrimaryBuffer::State>();
  buffer->state_->with3D = with3D;
  ++g_livePrimaries;
  return buffer;
}

PrimaryBuffer::~PrimaryBuffer() { --g_livePrimaries; }

bool PrimaryBuffer::Is3D() const { return state_->with3D; }

// Each call makes a fresh listener with its own position, all sharing this buffer's state and each
// counted in g_liveListeners.
std::unique_ptr<AudioListener> PrimaryBuffer::GetListener() {
  if (!state_->with3D) return nullptr;
  std::unique_ptr<AudioListener> listener(new AudioListener);
  listener->state_ = std::make_shared<AudioListener::State>();
  listener->state_->primary = state_;
  ++g_liveListeners;
  return listener;
}

AudioListener::~AudioListener() { --g_liveListeners; }

// Any float is accepted and kept as given; no mutex guards the stored values.
std::int32_t AudioListener::SetPosition(float x, float y, float z) {
  state_->x = x;
  state_->y = y;
  state_->z = z;
  return kAudioOk;
}

void AudioListener::GetPosition(float& x, float& y, float& z) const {
  x = state_->x;
  y = state_->y;
  z = state_->z;
}

std::uint32_t LivePrimaryBuffers() { return g_livePrimaries; }
std::uint32_t LiveAudioListeners() { return g_liveListeners; }

}  // namespace plat
