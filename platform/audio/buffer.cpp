// Sound buffers: creation, locking, play state and cursors.
#include <algorithm>
#include <cstring>

#include "platform/audio/mixer.h"

namespace plat {

using audio::Core;

// Only what the mixer can read passes: PCM, one or two channels, 8 or 16 bits, 100 to 200 000 Hz,
// and a blockAlign equal to one frame, e.g. 4 for 16-bit stereo, since every cursor and sample
// offset is derived from blockAlign.
bool IsPlayableFormat(const WaveFormat& f) {
  if (f.formatTag != kWaveFormatPcm) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.samplesPerSec < kFrequencyMin || f.samplesPerSec > kFrequencyMax) return false;
  return f.blockAlign == f.channels * (f.bitsPerSample / 8);
}

// Fills first, then second, from the start of `bytes`; bytes beyond both regions are dropped, and
// a short input leaves the rest unchanged.
void BufferLock::Write(std::span<const std::uint8_t> bytes) {
  const std::size_t n1 = std::min(bytes.size(), first.size());
  if (n1) std::memcpy(first.data(), bytes.data(), n1);
  const std::size_t n2 = std::min(bytes.size() - n1, second.size());
  if (n2) std::memcpy(second.data(), bytes.data() + n1, n2);
}

// Bytes below blockAlign are refused so at least one whole frame exists. The output is checked
// only after the samples are ready, under the mixer's mutex, so the state joins the voice list in
// that same locked step; on a closed output the prepared state is released.
std::unique_ptr<SoundBuffer> CreateSoundBuffer(const WaveFormat& format, std::uint32_t bytes, bool with3D) {
  if (!IsPlayableFormat(format)) return nullptr;
  if (bytes < kBufferBytesMin || bytes > kBufferBytesMax || bytes < format.blockAlign) return nullptr;
  if (with3D && format.channels != 1) return nullptr;
  auto& core = Core();
  auto state = std::make_shared<SoundBuffer::State>();
  state->format = format;
  state->format.cbSize = 0;
  state->data = ZeroedBlock(bytes);
  if (!state->Samples()) return nullptr;
  if (format.bitsPerSample == 8) std::memset(state->Samples(), 0x80, bytes);  // unsigned 8-bit silence
  // Trailing bytes that do not fill a frame stay in the block but are never played: 10 bytes of
  // 16-bit stereo give 2 frames.
  state->frames = bytes / format.blockAlign;
  state->with3D = with3D;
  std::unique_ptr<SoundBuffer> buffer(new SoundBuffer);
  buffer->state_ = state;
  std::lock_guard<std::mutex> guard(core.mutex);
  if (core.kind == audio::OutputKind::Closed) return nullptr;
  core.voices.push_back(state.get());
  return buffer;
}

// Removing the voice under the mixer's mutex means no mix is using this state once the destructor
// returns; the state itself goes afterwards with state_.
SoundBuffer::~SoundBuffer() {
  auto& core = Core();
  std::lock_guard<std::mutex> guard(core.mutex);
  std::erase(core.voices, state_.get());
}

const WaveFormat& SoundBuffer::Format() const { return state_->format; }

std::uint32_t SoundBuffer::Size() const { return static_cast<std::uint32_t>(state_->data.Size()); }

std::int32_t SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, BufferLock& lock) {
  const std::uint32_t size = Size();
  if (offset >= size || bytes == 0 || bytes > size) return kAudioInvalidParam;
  // Resetting the lock first releases any buffer it still held, so reusing one lock object on the
  // same buffer does not lock its mutex twice.
  lock = BufferLock{};
  lock.guard_ = std::unique_lock<std::mutex>(state_->dataMutex);
  // Example: size 100, offset 90 and 20 bytes give bytes 90..99 in first and the buffer's first 10
  // bytes in second.
  const std::uint32_t n1 = std::min(bytes, size - offset);
  lock.first = std::span<std::uint8_t>(state_->Samples() + offset, n1);
  if (n1 < bytes) lock.second = std::span<std::uint8_t>(state_->Samples(), bytes - n1);
  return kAudioOk;
}

std::int32_t SoundBuffer::LockAll(BufferLock& lock) { return Lock(0, Size(), lock); }

// Only the flags change; the mix resumes from whatever position the buffer holds, since Stop
// leaves the position untouched.
std::int32_t SoundBuffer::Play(bool looping) {
  std::lock_guard<std::mutex> guard(Core().mutex);
  state_->playing = true;
  state_->looping = looping;
  return kAudioOk;
}

std::int32_t SoundBuffer::Stop() {
  std::lock_guard<std::mutex> guard(Core().mutex);
  state_->playing = false;
  return kAudioOk;
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> guard(Core().mutex);
  return state_->playing;
}

bool SoundBuffer::IsLooping() const {
  std::lock_guard<std::mutex> guard(Core().mutex);
  return state_->looping;
}

std::int32_t SoundBuffer::SetCurrentPosition(std::uint32_t offset) {
  if (offset >= Size()) return kAudioInvalidParam;
  std::lock_guard<std::mutex> guard(Core().mutex);
  // The position is 32.32 fixed point in frames, so the frame goes in the high word with no
  // fraction. An offset inside a trailing partial frame maps to frame 0: with 10 bytes and
  // blockAlign 4, offset 9 gives frame 2, which equals frames.
  std::uint32_t frame = offset / state_->format.blockAlign;
  if (frame >= state_->frames) frame = 0;
  state_->position = static_cast<std::uint64_t>(frame) << 32;
  return kAudioOk;
}

BufferCursors SoundBuffer::GetCurrentPosition() const {
  auto& core = Core();
  std::lock_guard<std::mutex> guard(core.mutex);
  const State& s = *state_;
  const std::uint32_t align = s.format.blockAlign;
  BufferCursors c;
  c.play = static_cast<std::uint32_t>(s.position >> 32) * align;
  c.write = c.play;
  if (s.playing && s.frames > 0 && core.deviceRate > 0) {
    // The frames the next device period can take, rounded up, plus one for
    // the interpolation's look-ahead.
    const std::uint32_t rate = s.frequency != kFrequencyOriginal ? s.frequency : s.format.samplesPerSec;
    // Example: period 512, voice rate 22050 and device 44100 give 256 frames plus 1, so with
    // blockAlign 4 the write cursor runs 1028 bytes ahead, wrapping over whole frames only.
    const std::uint64_t lead =
        (static_cast<std::uint64_t>(core.periodFrames) * rate + core.deviceRate - 1) / core.deviceRate + 1;
    const std::uint64_t playable = static_cast<std::uint64_t>(s.frames) * align;
    c.write = static_cast<std::uint32_t>((c.play + lead * align) % playable);
  }
  return c;
}

std::int32_t SoundBuffer::SetVolume(std::int32_t hundredthsDb) {
  if (hundredthsDb < kVolumeMin || hundredthsDb > kVolumeMax) return kAudioInvalidParam;
  std::lock_guard<std::mutex> guard(Core().mutex);
  state_->volume = hundredthsDb;
  // Gains are recomputed under the mixer's mutex, so a mix never reads a half-updated pair.
  audio::UpdateGains(*state_);
  return kAudioOk;
}

std::int32_t SoundBuffer::GetVolume() const {
  std::lock_guard<std::mutex> guard(Core().mutex);
  return state_->volume;
}

std::int32_t SoundBuffer::SetPan(std::int32_t hundredthsDb) {
  if (hundredthsDb < kPanLeft || hundredthsDb > kPanRight) return kAudioInvalidParam;
  std::lock_guard<std::mutex> guard(Core().mutex);
  state_->pan = hundredthsDb;
  audio::UpdateGains(*state_);
  return kAudioOk;
}

std::int32_t SoundBuffer::GetPan() const {
  std::lock_guard<std::mutex> guard(Core().mutex);
  return state_->pan;
}

std::int32_t SoundBuffer::SetFrequency(std::uint32_t hz) {
  // 0 resets to the format's own rate; GetFrequency then reports that rate, not 0.
  if (hz != kFrequencyOriginal && (hz < kFrequencyMin || hz > kFrequencyMax)) return kAudioInvalidParam;
  std::lock_guard<std::mutex> guard(Core().mutex);
  state_->frequency = hz;
  return kAudioOk;
}

std::uint32_t SoundBuffer::GetFrequency() const {
  std::lock_guard<std::mutex> guard(Core().mutex);
  return state_->frequency != kFrequencyOriginal ? state_->frequency : state_->format.samplesPerSec;
}

bool SoundBuffer::Is3D() const { return state_->with3D; }

std::int32_t SoundBuffer::Set3DPosition(float x, float y, float z) {
  if (!state_->with3D) return kAudioFailed;
  std::lock_guard<std::mutex> guard(Core().mutex);
  state_->x = x;
  state_->y = y;
  state_->z = z;
  return kAudioOk;
}

std::int32_t SoundBuffer::SetMinDistance(float distance) {
  if (!state_->with3D) return kAudioFailed;
  // The negated comparison refuses NaN together with zero and negative distances.
  if (!(distance > 0.0f)) return kAudioInvalidParam;
  std::lock_guard<std::mutex> guard(Core().mutex);
  state_->minDistance = distance;
  return kAudioOk;
}

std::int32_t SoundBuffer::SetMaxDistance(float distance) {
  if (!state_->with3D) return kAudioFailed;
  if (!(distance > 0.0f)) return kAudioInvalidParam;
  std::lock_guard<std::mutex> guard(Core().mutex);
  state_->maxDistance = distance;
  return kAudioOk;
}

float SoundBuffer::MinDistance() const {
  std::lock_guard<std::mutex> guard(Core().mutex);
  return state_->minDistance;
}

float SoundBuffer::MaxDistance() const {
  std::lock_guard<std::mutex> guard(Core().mutex);
  return state_->maxDistance;
}

}  // namespace plat
