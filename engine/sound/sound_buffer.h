#pragma once
// One playable buffer of samples: each sound effect has its own, and the music
// player streams through one large looping buffer.
#include <cstdint>
#include <memory>

#include "platform/audio/audio.h"

class CWaveData;

class CSoundBuffer {
 public:
  static constexpr std::uint32_t kPlayOnce = 0;
  static constexpr std::uint32_t kPlayLooping = 1;

  CSoundBuffer() = default;
  virtual ~CSoundBuffer() = default;
  CSoundBuffer(const CSoundBuffer&) = delete;
  CSoundBuffer& operator=(const CSoundBuffer&) = delete;

  // Makes the buffer on the device; a refusal shows its message.
  virtual bool Create(const plat::WaveFormat& format, std::uint32_t bytes);
  // Any old buffer is released first. Without samples the buffer starts silent.
  bool CreateFromData(const void* samples, std::uint32_t bytes, const plat::WaveFormat& format);
  // A buffer exactly as long as the WAV file's samples.
  bool LoadWave(const char* path);
  // Stops, rewinds, copies the samples (at most the buffer's length) and
  // silences the rest.
  void Refill(const CWaveData& wave);
  // From the first sample, once (0) or looping (1); restarts a playing buffer.
  std::int32_t Play(std::uint32_t flags);
  std::int32_t Stop();
  virtual void Release();

  // The platform buffer, null while none exists.
  plat::SoundBuffer* Buffer() const { return buffer_.get(); }

 protected:
  bool MakeBuffer(const plat::WaveFormat& format, std::uint32_t bytes, bool with3D);

  std::unique_ptr<plat::SoundBuffer> buffer_;
};

// A buffer with a position in space. Positions are stored only.
class CSoundBuffer3D : public CSoundBuffer {
 public:
  bool Create(const plat::WaveFormat& format, std::uint32_t bytes) override;
  void SetPosition(float x, float y, float z);
  void SetDistances(float minimum, float maximum);
  void Release() override;
};
