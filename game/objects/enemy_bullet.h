#pragma once
// A projectile that hurts the player: everything enemies and bosses throw,
// drop or fire, and the blasts, trails and secondary shots bullets release.
// Its kind (chosen by the firer) picks one behaviour routine per frame; the
// routines live in enemy_bullet_kinds_*.cpp, one file per family.
#include <cstdint>

#include "game/objects/actor.h"
#include "game/objects/kind_routines.h"
#include "game/objects/ref_counted.h"

class CEnemy;
struct Pattern;

class CEnemyBullet : public CRefCounted, public CActor {
 public:
  static constexpr int kKinds = 60;
  // A bullet further than this from the player (either axis) is culled.
  static constexpr float kCullX = 512.0f;
  static constexpr float kCullY = 480.0f;

  // A bullet moving at `speed` toward `angle` degrees with its sprite
  // unrotated. With a parent it joins the parent's bullets.
  CEnemyBullet(const Pattern* pattern, float x, float y, float speed, float angle, std::uint16_t damage,
               std::uint16_t kind, CEnemy* parent);
  // Leaves the parent's bullets.
  ~CEnemyBullet();
  CEnemyBullet(const CEnemyBullet&) = delete;
  CEnemyBullet& operator=(const CEnemyBullet&) = delete;

  // Cull around the player, then the kind's routine, then age + 1.
  void Update();
  // Applies the velocity; run by the list after the update pass.
  void Move();
  void Draw(float cameraX, float cameraY);
  // `count` parentless bullets spread `step` degrees apart around
  // `centreAngle`, each starting `radius` pixels out along its own heading
  // from (x + direction * dx, y + dy).
  void FireFan(std::int32_t pattern, float dx, float dy, float radius, float centreAngle, std::int32_t count,
               float step, float speed, std::uint16_t damage, std::uint16_t kind);

  CEnemy* parent = nullptr;  // not owned; nulled when the firer is deleted
  std::int16_t damage = 0;
  std::int16_t kind = 0;
  std::int32_t age = 0;  // 0 during the first routine call
  // Behaviour fields, 0 at birth; each kind says what it keeps in them.
  std::int32_t timer = 0;
  std::int32_t word1 = 0;
  std::int32_t word2 = 0;
  std::int32_t word3 = 0;
  float float0 = 0.0f;
  float float1 = 0.0f;
  float float2 = 0.0f;
  float float3 = 0.0f;

 private:
  // The routine of each kind.
  static const KindRow<CEnemyBullet> kRows[kKinds];
  // Kind-selected routine; a kind without one runs nothing.
  void RunBehaviour();

  // --- enemy_bullet_kinds_flyers.cpp: straight flyers and shots ending on tiles ---
  void Behaviour00();
  void Behaviour01();
  void Behaviour02();
  void Behaviour05();
  void Behaviour06();
  void Behaviour07();
  void Behaviour09();
  void Behaviour10();
  void Behaviour11();
  void Behaviour12();
  void Behaviour13();
  void Behaviour14();
  void Behaviour16();
  void Behaviour17();
  void Behaviour20();
  void Behaviour23();
  void Behaviour29();
  void Behaviour30();
  void Behaviour35();
  void Behaviour38();
  void Behaviour39();
  void Behaviour41();
  void Behaviour42();
  void Behaviour45();
  void Behaviour46();
  void Behaviour47();
  void Behaviour49();
  void Behaviour57();
  void Behaviour58();
  void Behaviour59();

  // --- enemy_bullet_kinds_curves.cpp: curving, accelerating and homing shots ---
  void Behaviour03();
  void Behaviour04();
  void Behaviour21();
  void Behaviour22();
  void Behaviour24();
  void Behaviour25();
  void Behaviour26();
  void Behaviour31();
  void Behaviour32();
  void Behaviour53();
  void Behaviour54();
  void Behaviour55();

  // --- enemy_bullet_kinds_blasts.cpp: bombs, blasts, trails and emitters ---
  void Behaviour08();
  void Behaviour15();
  void Behaviour18();
  void Behaviour19();
  void Behaviour27();
  void Behaviour28();
  void Behaviour33();
  void Behaviour34();
  void Behaviour36();
  void Behaviour37();
  void Behaviour40();
  void Behaviour43();
  void Behaviour44();
  void Behaviour48();
  void Behaviour50();
  void Behaviour51();
  void Behaviour52();
  void Behaviour56();

  // --- Helpers shared by the routines (enemy_bullet.cpp) ---
  bool FirstFrame() const { return age == 0; }
  void FaceOnFirstFrame() {
    if (FirstFrame()) FaceVelocity();
  }
  // Releases the bullet once; the list pass deletes it after the routine.
  void Die() { Release(); }
  // An effect of kind k at the bullet.
  void Effect(std::int32_t k);
  // One parentless bullet from the bullet's position, `above` pixels higher
  // and `radius` pixels out along `angle`.
  void Fire(std::int32_t pattern, std::uint16_t kind, float speed, std::uint16_t damage, float angle,
            float above = 0.0f, float radius = 0.0f);
  void SetVelocity(float angleDegrees, float speed);
  // Wall (stopping vx), then ceiling (pushing), then floor (landing), up to
  // the first contact.
  bool StopTest();
  bool OffScreen() const { return !IsOnScreen(); }
  // Heading from 16 pixels above the bullet to the player's middle.
  float AimAtPlayerCentre() const;
  // Shared routine bodies (one family each).
  void StraightShotEndingOnTiles();
  void SpinningEmitter(float turn);
  void TurningCircle(float turn);
  void Crawler(float speed);
  // Grows, shrinks and flickers by table row; false once it has died.
  bool Blast(int table);
};
