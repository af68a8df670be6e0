#pragma once
// Records what the play world creates and plays while it lives: enemies,
// enemy bullets, effects, player shots, drop items, sound effects and music.
// Each record carries the frame it was made in: the harness steps counted
// since the recorder started (spawns in the first step are frame 1, spawns a
// test makes before any step frame 0).
#include <cstdint>
#include <vector>

#include "game/world/spawn_trace.h"

namespace harness {

class SpawnRecorder {
 public:
  SpawnRecorder();
  ~SpawnRecorder();
  SpawnRecorder(const SpawnRecorder&) = delete;
  SpawnRecorder& operator=(const SpawnRecorder&) = delete;

  std::vector<SpawnTrace::Bullet> BulletsIn(std::int64_t frame) const;
  std::vector<SpawnTrace::Enemy> EnemiesIn(std::int64_t frame) const;
  std::vector<SpawnTrace::Effect> EffectsIn(std::int64_t frame) const;
  std::vector<SpawnTrace::Drop> DropsIn(std::int64_t frame) const;
  std::vector<std::int32_t> SoundsIn(std::int64_t frame) const;

  SpawnTrace trace;

 private:
  SpawnTrace* previous_ = nullptr;
};

}  // namespace harness
