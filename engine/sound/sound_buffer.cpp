/*
 * Wraps one platform sound buffer, owned through a unique_ptr that stays null until a create
 * succeeds. Every create path goes through MakeBuffer, which drops any old buffer before asking
 * the device for a new one. CreateFromData and LoadWave then lock the whole buffer and write
 * samples into it. Refill reuses an existing buffer for a different wave. The 3D subclass asks for
 * a 3D buffer and sets its minimum distance.
 */
#include "engine/sound/sound_buffer.h"

#include <algorithm>
#include <cstring>

#include "engine/sound/sound_device.h"
#include "engine/sound/wave_data.h"

bool CSoundBuffer::MakeBuffer(const plat::WaveFormat& format, std::uint32_t bytes, bool with3D) {
  // Resetting first means a failed create leaves no stale buffer behind.
  buffer_.reset();
  // With no open device nothing is created, so the error message below is shown.
  if (g_SoundDevice.HasDevice()) buffer_ = plat::CreateSoundBuffer(format, bytes, with3D);
  if (!buffer_) {
    CSoundDevice::ShowError("テンポラリバッファの生成に失敗");
    return false;
  }
  return true;
}

bool CSoundBuffer::Create(const plat::WaveFormat& format, std::uint32_t bytes) {
  return MakeBuffer(format, bytes, false);
}

bool CSoundBuffer::CreateFromData(const void* samples, std::uint32_t bytes, const plat::WaveFormat& format) {
  Release();
  // Create is virtual, so a CSoundBuffer3D gets its 3D buffer and minimum distance through this
  // call as well.
  if (!Create(format, bytes)) return false;
  // A null pointer keeps the buffer exactly as created; the manager's voices rely on this.
  if (!samples) return true;
  plat::BufferLock lock;
  if (buffer_->LockAll(lock) != plat::kAudioOk) {
    CSoundDevice::ShowError("バッファのロックに失敗");
    return false;
  }
  lock.Write(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(samples), bytes));
  return true;
}

bool CSoundBuffer::LoadWave(const char* path) {
  Release();
  CWaveData wave;
  if (!CWaveData::ReadFromPack(path, wave.samples, wave.format, wave.size)) return false;
  // ReadFromPack sets wave.size to the sample count it read, so the buffer is exactly that long.
  if (!Create(wave.format, wave.size)) return false;
  plat::BufferLock lock;
  if (buffer_->LockAll(lock) != plat::kAudioOk) {
    CSoundDevice::ShowError("バッファのロックに失敗");
    return false;
  }
  lock.Write(wave.samples);
  return true;
}

void CSoundBuffer::Refill(const CWaveData& wave) {
  if (!buffer_) return;
  buffer_->Stop();
  // Stop and rewind come before the lock, so the old sound cannot play on while new bytes are
  // written.
  buffer_->SetCurrentPosition(0);
  plat::BufferLock lock;
  if (buffer_->LockAll(lock) != plat::kAudioOk) return;
  // A 10000-byte wave in a 524288-byte voice copies 10000 bytes and zeroes the other 514288. The
  // zeroing keeps the tail of an earlier, longer wave from sounding.
  const std::size_t n = std::min<std::size_t>(wave.samples.size(), lock.first.size());
  if (n) std::memcpy(lock.first.data(), wave.samples.data(), n);
  std::fill(lock.first.begin() + static_cast<std::ptrdiff_t>(n), lock.first.end(), std::uint8_t{0});
}

std::int32_t CSoundBuffer::Play(std::uint32_t flags) {
  if (!buffer_) return 0;
  // Rewinding first makes Play restart a buffer that is still playing.
  buffer_->SetCurrentPosition(0);
  return buffer_->Play((flags & kPlayLooping) != 0);
}

std::int32_t CSoundBuffer::Stop() {
  if (!buffer_) return 0;
  return buffer_->Stop();
}

void CSoundBuffer::Release() { buffer_.reset(); }

bool CSoundBuffer3D::Create(const plat::WaveFormat& format, std::uint32_t bytes) {
  if (!MakeBuffer(format, bytes, true)) return false;
  // A new 3D buffer starts with a minimum distance of 1.0 until SetDistances changes it.
  buffer_->SetMinDistance(1.0f);
  return true;
}

void CSoundBuffer3D::SetPosition(float x, float y, float z) {
  if (buffer_) buffer_->Set3DPosition(x, y, z);
}

void CSoundBuffer3D::SetDistances(float minimum, float maximum) {
  if (!buffer_) return;
  buffer_->SetMinDistance(minimum);
  buffer_->SetMaxDistance(maximum);
}

void CSoundBuffer3D::Release() { CSoundBuffer::Release(); }
