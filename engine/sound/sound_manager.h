#pragma once
// Loaded sound effects, addressed by handles.
class CSoundManager {
 public:
  CSoundManager() = default;
};

extern CSoundManager g_SoundManager;
