/*
 * Keeps loaded effects in two handle tables. One table holds raw wave data and the other holds
 * ready buffers, with a log label for each buffer. It also keeps two rings of 32 shared voices,
 * one plain and one 3D. Init must run first, because Refill does nothing on a voice that has no
 * buffer. PlayOnVoice copies a wave into the ring's next voice. Play starts a loaded buffer and
 * writes its label to the run log. Any objects left in the tables are deleted by the destructor.
 */
#include "engine/sound/sound_manager.h"

#include <string_view>

#include "engine/framework/run_control.h"

namespace {

// "data/se/0012.wav" is effect 12 in the run log; any other path is itself.
std::string LabelOf(std::string_view path) {
  // Both '/' and '\\' count as separators. "data/se/0012.wav" keeps "0012.wav".
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A name without a dot gives npos, so the stem below becomes the whole name.
  const std::size_t dot = name.find('.');
  const std::string_view stem = name.substr(0, dot);
  // An empty stem such as ".wav", or any non-digit, keeps the full path as the label.
  if (stem.empty() || stem.find_first_not_of("0123456789") != std::string_view::npos) return std::string(path);
  // strtoul drops the leading zeros, turning "0012" into "12".
  return std::to_string(std::strtoul(std::string(stem).c_str(), nullptr, 10));
}

}  // namespace

// The tables hold raw pointers, so each live entry is deleted here.
CSoundManager::~CSoundManager() {
  // Whatever a holder never released goes with the manager.
  waves_.ForEachLive([](Handle, CWaveData*& wave) { delete wave; });
  buffers_.ForEachLive([](Handle, CSoundBuffer*& buffer) { delete buffer; });
}

// 22050 samples a second × 1 channel × 2 bytes gives avgBytesPerSec 44100 and blockAlign 2. At
// that rate one voice of 524288 bytes holds about 11.9 seconds.
void CSoundManager::Init() {
  plat::WaveFormat format;
  format.formatTag = plat::kWaveFormatPcm;
  format.channels = 1;
  format.samplesPerSec = 22050;
  format.avgBytesPerSec = 44100;
  format.blockAlign = 2;
  format.bitsPerSample = 16;
  format.cbSize = 0;
  // 512 KB of zero samples each. New buffers are silent already, so none is
  // copied in: the 32 MB of voices the game never plays through stay
  // untouched memory instead of being written twice at start.
  for (int i = 0; i < kVoiceCount; ++i) {
    voices_[i].CreateFromData(nullptr, kVoiceBytes, format);
    voices3D_[i].CreateFromData(nullptr, kVoiceBytes, format);
  }
  // Both rings start again from voice 0.
  nextVoice_ = 0;
  nextVoice3D_ = 0;
}

// Only the voices' platform buffers go; the handle tables live until the destructor.
void CSoundManager::Shutdown() {
  for (int i = 0; i < kVoiceCount; ++i) {
    voices_[i].Release();
    voices3D_[i].Release();
  }
}

void CSoundManager::Load(Handle& handle, const char* path) {
  // A null slot returns at once and creates no buffer.
  CSoundBuffer** slot = buffers_.Acquire(handle);
  if (!slot) return;
  auto* buffer = new CSoundBuffer;
  *slot = buffer;
  // On failure, the buffer is deleted, its slot is freed and the caller's handle is reset to null.
  if (!buffer->LoadWave(path)) {
    delete buffer;
    buffers_.Release(handle);
    handle.Reset();
    return;
  }
  // The label is keyed by the handle's value and is only recorded once the load has succeeded.
  labels_[handle.Get()] = LabelOf(path);
}

void CSoundManager::LoadWaveData(Handle& handle, const char* path) {
  CWaveData** slot = waves_.Acquire(handle);
  if (!slot) return;
  auto* wave = new CWaveData;
  *slot = wave;
  if (!wave->Load(path)) {
    delete wave;
    waves_.Release(handle);
    handle.Reset();
  }
}

bool CSoundManager::Release(Handle handle) {
  if (handle.IsNull()) return false;
  // Wave data is tried first, then buffers. A stale handle found in neither returns false.
  if (CWaveData** wave = waves_.Dereference(handle)) {
    delete *wave;
    *wave = nullptr;
    waves_.Release(handle);
    return true;
  }
  if (CSoundBuffer** buffer = buffers_.Dereference(handle)) {
    delete *buffer;
    *buffer = nullptr;
    buffers_.Release(handle);
    // Only buffers have labels, so only buffers erase one.
    labels_.erase(handle.Get());
    return true;
  }
  return false;
}

void CSoundManager::Play(Handle handle) {
  if (handle.IsNull()) return;
  CSoundBuffer** buffer = buffers_.Dereference(handle);
  // The slot's pointer is checked too, since Release nulls it.
  if (!buffer || !*buffer) return;
  (*buffer)->Play(CSoundBuffer::kPlayOnce);
  const auto label = labels_.find(handle.Get());
  // An effect with no label is logged as "se ?".
  g_RunControl.Log("se " + (label != labels_.end() ? label->second : std::string("?")));
}

void CSoundManager::PlayOnVoice(Handle wave, float x, float y, float z, bool use3D) {
  if (wave.IsNull()) return;
  CWaveData** data = waves_.Dereference(wave);
  if (!data || !*data) return;
  if (use3D) {
    CSoundBuffer3D& voice = voices3D_[nextVoice3D_];
    // Refill stops the voice first, so reusing a voice that is still sounding cuts it off. The
    // 33rd play lands on voice 0 again.
    voice.Refill(**data);
    voice.SetPosition(x, y, z);
    voice.Play(CSoundBuffer::kPlayOnce);
    // The index wraps around: 31 becomes 0.
    nextVoice3D_ = (nextVoice3D_ + 1) % kVoiceCount;
  } else {
    CSoundBuffer& voice = voices_[nextVoice_];
    voice.Refill(**data);
    voice.Play(CSoundBuffer::kPlayOnce);
    nextVoice_ = (nextVoice_ + 1) % kVoiceCount;
  }
}
