#pragma once
// Loaded sound effects, addressed by handles. Each effect has a buffer of its
// own holding the whole sound, so replaying one that still sounds restarts it.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/files/handle.h"
#include "engine/sound/sound_buffer.h"
#include "engine/sound/wave_data.h"

class CSoundManager {
 public:
  static constexpr int kVoiceCount = 32;
  static constexpr std::uint32_t kVoiceBytes = 524288;

  CSoundManager() = default;
  ~CSoundManager();
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  // Creates the 32 plain and 32 3D voices (silent, 22 050 Hz mono 16-bit).
  void Init();
  void Shutdown();
  // A buffer holding the WAV file; the null handle when it cannot be loaded.
  void Load(Handle& handle, const char* path);
  void LoadWaveData(Handle& handle, const char* path);
  // False for the null handle and for a handle of neither table.
  bool Release(Handle handle);
  // Plays an effect once from its start; a null or stale handle does nothing.
  void Play(Handle handle);
  // Copies a wave into the next voice of a ring and plays it once.
  void PlayOnVoice(Handle wave, float x, float y, float z, bool use3D);

  CSoundBuffer* BufferOf(Handle handle) {
    CSoundBuffer** slot = buffers_.Dereference(handle);
    return slot ? *slot : nullptr;
  }
  CSoundBuffer& Voice(int i) { return voices_[i]; }
  CSoundBuffer3D& Voice3D(int i) { return voices3D_[i]; }
  std::uint32_t NextVoice() const { return nextVoice_; }
  std::uint32_t NextVoice3D() const { return nextVoice3D_; }

 private:
  CHandleMgr<CWaveData*> waves_;
  CHandleMgr<CSoundBuffer*> buffers_;
  // What the scripted-run log calls each loaded effect ("12" for data/se/0012.wav).
  std::unordered_map<std::uint32_t, std::string> labels_;
  CSoundBuffer voices_[kVoiceCount];
  CSoundBuffer3D voices3D_[kVoiceCount];
  std::uint32_t nextVoice_ = 0;
  std::uint32_t nextVoice3D_ = 0;
};

extern CSoundManager g_SoundManager;
