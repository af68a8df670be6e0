#pragma once
// A record of what the play world creates and plays, frame by frame, for
// tests that state what a behaviour fires, spawns and sounds. Off (null)
// unless a test installs one; the game itself never does.
#include <cstdint>
#include <string>
#include <vector>

class CEnemy;

struct SpawnTrace {
  // Set by whoever steps the frames: every record carries the frame it was made in.
  std::int64_t frame = 0;

  struct Bullet {
    std::int64_t frame;
    std::int32_t pattern;
    std::uint16_t kind;
    std::uint16_t damage;
    float x, y, speed, angle;
    const CEnemy* firer;  // null for a parentless bullet; compare only, it may be gone
  };
  struct Enemy {
    std::int64_t frame;
    std::int32_t set, index, type;
    float x, y;
    std::int8_t direction;
    bool behind;
    const CEnemy* parent;  // compare only
    const CEnemy* enemy;   // the new enemy; compare only
  };
  struct Effect {
    std::int64_t frame;
    std::int32_t kind;
    float x, y;
    std::int8_t direction;
    float angle;
  };
  struct Shot {
    std::int64_t frame;
    std::int32_t kind;
    float x, y;
    std::int8_t direction;
    float angle;
  };
  struct Drop {
    std::int64_t frame;
    std::int32_t kind;
    float x, y;
    std::int32_t lifetime;
  };
  struct Sound {
    std::int64_t frame;
    std::int32_t number;
  };
  struct Music {
    std::int64_t frame;
    std::string path;  // "" when the music was stopped
  };

  std::vector<Bullet> bullets;
  std::vector<Enemy> enemies;
  std::vector<Effect> effects;
  std::vector<Shot> shots;
  std::vector<Drop> drops;
  std::vector<Sound> sounds;
  std::vector<Music> music;

  // Forgets the records; the frame count goes on.
  void Clear() {
    bullets.clear();
    enemies.clear();
    effects.clear();
    shots.clear();
    drops.clear();
    sounds.clear();
    music.clear();
  }
};

// The trace being recorded into, or null.
extern SpawnTrace* g_SpawnTrace;
