#pragma once
// Every enemy, boss, boss object, platform and stage-event object. What one
// does each frame is its behaviour routine, chosen by `type` from the table
// the enemies library installs (SetEnemyBehaviours).
#include <cstdint>
#include <deque>
#include <span>

#include "game/objects/actor.h"
#include "game/objects/ref_counted.h"

struct Pattern;
class CEnemyBullet;

class CEnemy : public CRefCounted, public CActor {
 public:
  CEnemy() = default;
  // An enemy of a pattern at a place (bottom centre), facing `direction`.
  // spawnId -1: not placed by the map. The back layer is also taken when the
  // pattern asks for it. With a parent the enemy joins its children and
  // inherits its childParam values.
  CEnemy(const Pattern* pattern, std::int32_t spawnId, float x, float y, std::int8_t direction, std::uint8_t behind,
         CEnemy* parent);
  // Unlinks itself from its parent, its children and its bullets; they live on.
  ~CEnemy();
  CEnemy(const CEnemy&) = delete;
  CEnemy& operator=(const CEnemy&) = delete;

  // Cull, one behaviour frame, then age / invincibility / hit bookkeeping.
  void Update();
  void Move();
  void Draw(float cameraX, float cameraY);
  void DrawBehind(float cameraX, float cameraY);

  // Spawns into the world's lists with this enemy as parent.
  void SpawnChild(std::int32_t set, std::int32_t index, float x, float y, std::int8_t direction);
  void SpawnChildBehind(std::int32_t set, std::int32_t index, float x, float y, std::int8_t direction);
  void Shoot(std::int32_t pattern, float x, float y, float speed, float angle, std::uint16_t damage,
             std::uint16_t kind);
  // `count` bullets spread `step` degrees apart around `centreAngle`, each
  // leaving `radius` pixels out from (x + direction * dx, y + dy).
  void ShootFan(std::int32_t pattern, float dx, float dy, float radius, float centreAngle, std::int32_t count,
                float step, float speed, std::uint16_t damage, std::uint16_t kind);
  void ShootRings(std::int32_t pattern, float dx, float dy, float radius, float centreAngle, std::int32_t count,
                  float step, float speed, std::uint16_t damage, std::uint16_t kind, std::int32_t rings,
                  float radiusStep);
  // Shows this enemy's hp in the boss gauge and starts the gauge fill.
  void AttachBossGauge();
  void DetachBossGauge();
  // True while the boss gauge shows this enemy's hp.
  bool HasBossGauge() const;
  // Takes the player's controls away (an entrance, a defeat, a ride) and
  // holds them until GiveInputBack; an enemy that goes while holding them
  // (culled, or cleared with the spawns when the player changes area, warps
  // or restarts) gives them back as it is deleted.
  void TakeInput();
  void GiveInputBack();

  CEnemy* parent = nullptr;           // not owned; nulled when the parent is deleted
  std::deque<CEnemy*> children;       // living enemies built with this parent
  std::deque<CEnemyBullet*> bullets;  // living bullets fired through Shoot
  std::uint8_t harmful = 1;
  std::uint8_t shootable = 1;
  std::int16_t hp = 0;
  std::int16_t attack = 0;
  std::int16_t type = 0;
  std::uint8_t behind = 0;
  std::int32_t age = 0;
  // Set by the player's landing and ceiling tests; carriers read and clear it.
  std::int32_t stoodOn = 0;
  std::int32_t hit = 0;  // a player shot did damage since the last update
  std::int32_t invincible = 0;
  // The behaviour pool: every routine uses the fields it needs.
  std::int32_t state = 0;
  std::int32_t stateTimer = 0;
  std::int32_t timer2 = 0;
  std::int32_t work1 = 0;
  std::int32_t work2 = 0;
  std::int32_t work3 = 0;
  std::int32_t work4 = 0;
  std::int32_t counter = 0;
  std::int32_t counter2 = 0;
  std::int32_t phase = 0;
  float aimAngle = 0.0f;
  float homeX = 0.0f;
  float homeY = 0.0f;
  float home2X = 0.0f;
  float home2Y = 0.0f;
  float savedAngle = 0.0f;
  float childParam = 0.0f;  // copied from the parent at construction
  float childParam2 = 0.0f;
  std::int32_t work5 = 0;
  std::int32_t spawnId = -1;  // (tile column << 16) | tile row for map-placed enemies
  // Set by TakeInput, cleared by GiveInputBack: the player is never left
  // without control by an enemy that is gone.
  std::uint8_t holdsInput = 0;

 private:
  void DrawSprite(float cameraX, float cameraY);
  // The routine of this type from the installed table; a type without one
  // runs nothing (it stays put, ages and is culled).
  void RunBehaviour();
};

// One frame of what an enemy of one type does.
using EnemyBehaviour = void (*)(CEnemy&);
// The behaviour routines by type. The enemies library, above this one,
// installs its table once at start, before any enemy runs; a null entry and a
// type outside the table run nothing. The table must outlive every enemy.
void SetEnemyBehaviours(std::span<const EnemyBehaviour> routines);
