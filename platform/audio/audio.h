#pragma once
// Sound output: our own software mixer over lockable PCM buffers.
//
// A buffer holds 8-bit (unsigned) or 16-bit (signed, little-endian) PCM, mono
// or stereo, at any rate from 100 to 200 000 Hz. Its units are those the
// engine was written against: volume and pan in hundredths of a decibel,
// cursors in bytes. Playing starts from the current position, once or looping;
// stopping keeps the position. The play cursor is the next byte the mixer
// will consume; the write cursor runs a little ahead of it (the bytes the next
// mix may consume), and equals it while the buffer is stopped.
//
// Two outputs exist: the sdl one mixes in SDL's audio callback; the headless
// one mixes only when asked (MixHeadless), so streaming is deterministic in
// tests. Without a usable sound card the sdl output runs silent on a clock of
// its own, so cursors still advance and the game plays on without sound.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

namespace plat {

// The wave format record as stored in WAV files (18 bytes on disk).
struct WaveFormat {
  std::uint16_t formatTag = 0;  // 1: PCM
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t cbSize = 0;
};

constexpr std::uint16_t kWaveFormatPcm = 1;

// Result codes of buffer calls: 0 success, negative failure.
enum AudioResult : std::int32_t {
  kAudioOk = 0,
  kAudioFailed = -1,
  kAudioInvalidParam = -2,
  kAudioNoOutput = -3,
};

constexpr std::int32_t kVolumeMax = 0;       // full volume
constexpr std::int32_t kVolumeMin = -10000;  // silent
constexpr std::int32_t kPanLeft = -10000;
constexpr std::int32_t kPanRight = 10000;
constexpr std::uint32_t kFrequencyOriginal = 0;
constexpr std::uint32_t kFrequencyMin = 100;
constexpr std::uint32_t kFrequencyMax = 200000;
constexpr std::uint32_t kBufferBytesMin = 4;
constexpr std::uint32_t kBufferBytesMax = 0x0FFFFFFF;
// The sdl output never asks for a longer device period than this, so the
// write cursor's lead stays far below a streaming chunk's playing time.
constexpr std::uint32_t kMaxDeviceFrames = 1024;

// Gain of a volume in hundredths of a decibel: 10^(v/2000); -10000 is silence.
float VolumeToGain(std::int32_t hundredthsDb);

// True when a buffer can be made in this format.
bool IsPlayableFormat(const WaveFormat& format);

struct AudioOutputOptions {
  // Headless only: the rate the mixer produces and the frames of one nominal
  // device period (which sets the write cursor's lead).
  std::uint32_t headlessRate = 44100;
  std::uint32_t headlessPeriodFrames = 512;
};

// Opens the output of the current back end. False only when the mixer itself
// cannot start (a fault armed by a test); a missing sound card is not a
// failure: the output then runs silent.
bool OpenAudio(const AudioOutputOptions& options = {});
void CloseAudio();
bool AudioIsOpen();
enum class AudioOutputKind { Closed, Headless, Device, Silent };
AudioOutputKind CurrentAudioOutput();
// True when sound actually reaches a device (false headless or silent).
bool AudioIsAudible();
std::uint32_t AudioDeviceRate();
std::uint32_t AudioPeriodFrames();

// Headless: mixes `frames` stereo frames into `out` (2 × frames samples; may
// be empty to mix into nothing) and advances every playing buffer. Does
// nothing while the output is closed.
void MixHeadless(std::uint32_t frames, std::span<std::int16_t> out = {});

class SoundBuffer;

// Two regions of a locked buffer; the second is empty unless the range wraps
// past the end. The buffer's samples stay locked against the mixer until this
// object is destroyed, so a half-written region is never played.
class BufferLock {
 public:
  BufferLock() = default;
  BufferLock(BufferLock&&) = default;
  BufferLock& operator=(BufferLock&&) = default;

  std::span<std::uint8_t> first;
  std::span<std::uint8_t> second;

  // Copies `bytes` across both regions (as much as they hold).
  void Write(std::span<const std::uint8_t> bytes);

 private:
  friend class SoundBuffer;
  std::unique_lock<std::mutex> guard_;
};

struct BufferCursors {
  std::uint32_t play = 0;
  std::uint32_t write = 0;
};

// One secondary buffer. Created through CreateSoundBuffer; destroying it takes
// it out of the mix at once. A buffer may outlive the output: it then stays
// silent until an output is opened again.
class SoundBuffer {
 public:
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  const WaveFormat& Format() const;
  std::uint32_t Size() const;

  // Locks `bytes` from `offset`, wrapping to the start when the range passes
  // the end. Fails on an offset outside the buffer or a count of 0 or above
  // the size.
  std::int32_t Lock(std::uint32_t offset, std::uint32_t bytes, BufferLock& lock);
  std::int32_t LockAll(BufferLock& lock);

  std::int32_t Play(bool looping);
  std::int32_t Stop();
  bool IsPlaying() const;
  bool IsLooping() const;
  // Aligned down to whole frames; works while playing.
  std::int32_t SetCurrentPosition(std::uint32_t offset);
  BufferCursors GetCurrentPosition() const;

  std::int32_t SetVolume(std::int32_t hundredthsDb);
  std::int32_t GetVolume() const;
  std::int32_t SetPan(std::int32_t hundredthsDb);
  std::int32_t GetPan() const;
  // 0 plays at the format's own rate.
  std::int32_t SetFrequency(std::uint32_t hz);
  std::uint32_t GetFrequency() const;

  // 3D placement is stored only: nothing positions sound in space.
  bool Is3D() const;
  std::int32_t Set3DPosition(float x, float y, float z);
  std::int32_t SetMinDistance(float distance);
  std::int32_t SetMaxDistance(float distance);
  float MinDistance() const;
  float MaxDistance() const;

  struct State;

 private:
  friend std::unique_ptr<SoundBuffer> CreateSoundBuffer(const WaveFormat&, std::uint32_t, bool);
  SoundBuffer() = default;
  std::shared_ptr<State> state_;
};

// A silent (zero; 0x80 for 8-bit), stopped buffer at position 0 and full
// volume. Null when the format or size is refused (3D only for mono), the
// memory cannot be had or the output is not open.
std::unique_ptr<SoundBuffer> CreateSoundBuffer(const WaveFormat& format, std::uint32_t bytes, bool with3D = false);

// The listener of 3D sound. Like the placement of 3D buffers, what is set
// is stored only: nothing positions sound in space.
class AudioListener {
 public:
  ~AudioListener();
  AudioListener(const AudioListener&) = delete;
  AudioListener& operator=(const AudioListener&) = delete;

  std::int32_t SetPosition(float x, float y, float z);
  void GetPosition(float& x, float& y, float& z) const;

  struct State;

 private:
  friend class PrimaryBuffer;
  AudioListener() = default;
  std::shared_ptr<State> state_;
};

// The output's primary buffer: it stands for the mixed output, whose format
// it never changes. One made with 3D control hands out the listener, which
// keeps the primary buffer's state alive as long as it lives itself.
class PrimaryBuffer {
 public:
  ~PrimaryBuffer();
  PrimaryBuffer(const PrimaryBuffer&) = delete;
  PrimaryBuffer& operator=(const PrimaryBuffer&) = delete;

  bool Is3D() const;
  // Null unless the buffer was made with 3D control.
  std::unique_ptr<AudioListener> GetListener();

  struct State;

 private:
  friend std::unique_ptr<PrimaryBuffer> CreatePrimaryBuffer(bool);
  PrimaryBuffer() = default;
  std::shared_ptr<State> state_;
};

// Null while the output is not open.
std::unique_ptr<PrimaryBuffer> CreatePrimaryBuffer(bool with3D);
// Live objects of each kind, so tests can see what was released.
std::uint32_t LivePrimaryBuffers();
std::uint32_t LiveAudioListeners();

}  // namespace plat
