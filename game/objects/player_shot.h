#pragma once
// A shot of the player's weapons: a sprite with a behaviour kind (the shot
// bank pattern's kind), an age, a hit state and its power for this frame.
// Shots move themselves; nothing but their own routine removes them.
#include <cstdint>

#include "game/objects/actor.h"
#include "game/objects/kind_routines.h"
#include "game/objects/ref_counted.h"

struct Pattern;

// What the hit test has done to a shot; nothing sets it back.
namespace ShotState {
enum : std::int32_t {
  Flying = 0,
  HasHit = 1,   // damaged an enemy
  Bounced = 2,  // thrown back by an enemy it could not hurt
};
}  // namespace ShotState

class CPlayerShot : public CRefCounted, public CActor {
 public:
  static constexpr int kKinds = 46;

  CPlayerShot() = default;
  CPlayerShot(const Pattern* pattern, float x, float y, std::int8_t direction, float angle);
  ~CPlayerShot() = default;
  CPlayerShot(const CPlayerShot&) = delete;
  CPlayerShot& operator=(const CPlayerShot&) = delete;

  // One frame of the kind's routine (a kind outside 0-45 runs kind 0).
  void Update();
  // Against the enemy list: damages at most one enemy, or bounces off one.
  void HitEnemies();
  // The enemy nearest to the shot whose body centre lies inside the screen;
  // (0, 0) when there is none.
  void FindTarget(float* outX, float* outY) const;
  void Draw(float cameraX, float cameraY);

  std::int32_t kind = 0;
  std::int32_t age = 0;  // advanced by the routines, not by Update
  std::int32_t state = ShotState::Flying;
  // Set by the player's landing test while he stands on this shot.
  std::int32_t stoodOn = 0;
  std::int32_t power = 0;  // set by the routine each frame; 0 cannot hurt
  std::int32_t word1 = 0;
  std::int32_t word2 = 0;
  std::int32_t word3 = 0;
  std::int32_t word4 = 0;
  std::int32_t word5 = 0;
  float float1 = 0.0f;

 private:
  // The routine of each kind (player_shot.cpp).
  static const KindRow<CPlayerShot> kRows[kKinds];

  // Behaviour routines, one per kind (player_shot_flying.cpp,
  // player_shot_thrown.cpp, player_shot_tied.cpp).
  void Behaviour00();
  void Behaviour01();
  void Behaviour02();
  void Behaviour03();
  void Behaviour04();
  void Behaviour05();
  void Behaviour06();
  void Behaviour07();
  void Behaviour08();
  void Behaviour09();
  void Behaviour10();
  void Behaviour11();
  void Behaviour12();
  void Behaviour13();
  void Behaviour14();
  void Behaviour15();
  void Behaviour16();
  void Behaviour17();
  void Behaviour18();
  void Behaviour19();
  void Behaviour20();
  void Behaviour21();
  void Behaviour22();
  void Behaviour23();
  void Behaviour24();
  void Behaviour25();
  void Behaviour26();
  void Behaviour27();
  void Behaviour28();
  void Behaviour29();
  void Behaviour30();
  void Behaviour31();
  void Behaviour32();
  void Behaviour33();
  void Behaviour34();
  void Behaviour35();
  void Behaviour36();
  void Behaviour37();
  void Behaviour38();
  void Behaviour39();
  void Behaviour40();
  void Behaviour41();
  void Behaviour42();
  void Behaviour43();
  void Behaviour44();
  void Behaviour45();

  // Shared steps of the routines (player_shot_common.cpp).
  void BeginFrame();  // power := the kind's power
  void Die();         // released once
  void GiveBack();    // the kind's live-shot counter -= 1, if it has one
  void DieGivingBack();
  // The bounced branch of the kinds that fly back: true when it ran.
  bool FlyBackWhenBounced();
  void MoveByVelocity();  // x += vx, y += vy
  void MoveFacing();      // x += direction * vx, y += vy
  void SetVelocity(float degrees, float speed);
  void Effect(std::int32_t kind);
  void EffectAt(std::int32_t kind, float atX, float atY);
  void EffectAngled(std::int32_t kind, float degrees);
  void Spawn(std::int32_t pattern);  // at the shot, facing its way
  void SpawnAt(std::int32_t pattern, float atX, float atY);
  // A random drift of the drifting kinds: new velocity every 10 frames.
  void Drift();
  // Aims taken from the held direction on the first update.
  void AimFourWay(float speed);
  float EightWayAngle() const;
  // Shared bodies of several kinds.
  void Spread(std::int32_t degrees);
  void Bomb(float degrees);
  void Orbit(std::int32_t radius, std::int32_t inner, float degreesPerFrame, float phase, bool fromSpawnAngle);
  void Crawl(bool onCeiling);
  void Charge(std::int32_t level);
  void Launcher(std::int32_t spawnPhase, float drift);
  void Blast(std::int32_t shrinkFrom, float step, float maxScale, std::int32_t lifetime, bool first);
};
