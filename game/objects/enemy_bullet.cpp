/*
 * Builds, moves, culls and dispatches the bullets that hurt the player. The constructor links a
 * bullet into its firer's bullets list and the destructor unlinks it, so that list holds only
 * living bullets, while CEnemy's destructor nulls parent when the firer goes first. Each frame
 * Update culls by distance from the player, runs the routine that kRows assigns to the bullet's
 * kind, then ages it; Move applies the velocity as a separate step. Secondary shots from FireFan
 * and Fire go through the world's SpawnEnemyBullet with no parent, so they join no enemy's list.
 */
#include "game/objects/enemy_bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/util/angles.h"
#include "engine/util/math_tables.h"
#include "game/objects/enemy.h"
#include "game/objects/kind_routines.h"
#include "game/objects/player.h"
#include "game/objects/shot_fan.h"
#include "game/world/pattern.h"
#include "game/world/world.h"

// Damage and kind are narrowed from 16-bit unsigned to signed, so values above 32767 come out
// negative.
CEnemyBullet::CEnemyBullet(const Pattern* p, float atX, float atY, float speed, float firingAngle,
                           std::uint16_t hitPoints, std::uint16_t behaviour, CEnemy* firer)
    : parent(firer), damage(static_cast<std::int16_t>(hitPoints)), kind(static_cast<std::int16_t>(behaviour)) {
  if (parent) parent->bullets.push_back(this);
  SetPattern(const_cast<Pattern*>(p));
  SetAnimation(0);
  x = atX;
  y = atY;
  // direction stays 1 whatever the firing angle, because the heading lives only in vx and vy.
  direction = 1;
  // Angle 0 at speed 3 gives vx 3 and vy 0, while angle 90 gives vx about 0 and vy 3, which moves
  // down the screen because y grows downward (the routines add gravity to vy).
  vx = CosDeg(firingAngle) * speed;
  vy = SinDeg(firingAngle) * speed;
  angle = 0.0f;  // behaviours that want the sprite turned face their velocity
  scale = 1.0f;
  alpha = 255;
  if (p) {
    width = p->width;
    height = p->height;
  }
}

CEnemyBullet::~CEnemyBullet() {
  // A bullet whose firer has already been deleted has a null parent and no list to leave.
  if (!parent) return;
  auto& list = parent->bullets;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CEnemyBullet::Update() {
  // Bullets are culled around the player, not the view.
  if (const CPlayer* player = g_World.player.get()) {
    // For example, a bullet at x 1000 with the player at x 400 is 600 apart, which is more than
    // kCullX 512, so it is released.
    if (std::fabs(x - player->x) > kCullX || std::fabs(y - player->y) > kCullY) {
      Release();
      // Returning here skips both the routine and the age step for the released bullet.
      return;
    }
  }
  RunBehaviour();
  // Age rises after the routine, so FirstFrame is true only during the first routine call, and
  // Blast and the timed kinds see ages 0, 1, 2 and so on.
  ++age;
}

void CEnemyBullet::Move() {
  x += vx;
  y += vy;
}

void CEnemyBullet::Draw(float cameraX, float cameraY) { DrawFrame(cameraX, cameraY); }

void CEnemyBullet::FireFan(std::int32_t pattern, float dx, float dy, float radius, float centreAngle,
                           std::int32_t count, float step, float speed, std::uint16_t damageOfEach,
                           std::uint16_t kindOfEach) {
  // ForEachFanShot yields each shot's start point and heading, measured from this bullet's
  // position and direction.
  ForEachFanShot(*this, dx, dy, radius, centreAngle, count, step, [&](float shotX, float shotY, float heading) {
    g_World.SpawnEnemyBullet(pattern, shotX, shotY, speed, heading, damageOfEach, kindOfEach);
  });
}

// The effect appears at the bullet's current position and faces its current direction.
void CEnemyBullet::Effect(std::int32_t k) { g_World.SpawnEffect(k, x, y, direction); }

void CEnemyBullet::Fire(std::int32_t pattern, std::uint16_t kindOfShot, float speed, std::uint16_t damageOfShot,
                        float heading, float above, float radius) {
  // This is a fan of one with step 0. dy is -above, so the start point is raised by that many
  // pixels, and dx 0 means the bullet's direction has no effect on x.
  FireFan(pattern, 0.0f, -above, radius, heading, 1, 0.0f, speed, damageOfShot, kindOfShot);
}

void CEnemyBullet::SetVelocity(float angleDegrees, float speed) {
  vx = CosDeg(angleDegrees) * speed;
  vy = SinDeg(angleDegrees) * speed;
}

// The tests short-circuit, so after a wall contact the ceiling and floor are not tested this
// frame. Only a nonzero LandOnFloor counts as a floor contact.
bool CEnemyBullet::StopTest() { return HitWallStop() || HitCeilingPush() || LandOnFloor() != 0; }

float CEnemyBullet::AimAtPlayerCentre() const {
  const CPlayer* player = g_World.player.get();
  // With no player the aim falls back to 0 degrees.
  if (!player) return 0.0f;
  // The target is half the player's height above its y. For example, player y 300 with height 48
  // gives 276.
  const float targetY = player->y - static_cast<float>(player->height / 2);
  // For a bullet at (100, 316), the start is y 300. Aiming at (200, 276) gives dy -24 and dx 100,
  // a heading a little above horizontal to the right.
  const double dy = static_cast<double>(targetY - (y - 16.0f));
  const double dx = static_cast<double>(player->x - x);
  // The aims' short pi, unlike FaceVelocity.
  return angles::DegreesFromRadians(static_cast<float>(std::atan2(dy, dx)), angles::kAimPi);
}

// Row i carries kind i together with a description of that kind. Adding a kind means adding its
// row here and raising kKinds.
constexpr KindRow<CEnemyBullet> CEnemyBullet::kRows[kKinds] = {
    {0, &CEnemyBullet::Behaviour00, "the plain straight shot"},
    {1, &CEnemyBullet::Behaviour01, "the shot that bursts on a tile"},
    {2, &CEnemyBullet::Behaviour02, "the shot that dies on its second frame unless it is within the view's height"},
    {3, &CEnemyBullet::Behaviour03, "the loop that circles once a second on top of its flight"},
    {4, &CEnemyBullet::Behaviour04, "the shot that stops and then aims at the player"},
    {5, &CEnemyBullet::Behaviour05, "the spinning shot that falls away"},
    {6, &CEnemyBullet::Behaviour06, "the spinning shot"},
    {7, &CEnemyBullet::Behaviour07, "the flash that lives two frames"},
    {8, &CEnemyBullet::Behaviour08, "the lobbed bomb that bursts into a blast pillar"},
    {9, &CEnemyBullet::Behaviour09, "the shot at double size"},
    {10, &CEnemyBullet::Behaviour10, "the wave at triple size"},
    {11, &CEnemyBullet::Behaviour11, "the smoking shell that sends mine layers left and right from a tile"},
    {12, &CEnemyBullet::Behaviour12, "the mine layer"},
    {13, &CEnemyBullet::Behaviour13, "the mine that drops after two seconds"},
    {14, &CEnemyBullet::Behaviour14, "the shot that creeps at a random slope and then dashes"},
    {15, &CEnemyBullet::Behaviour15, "the firework"},
    {16, &CEnemyBullet::Behaviour16, "the shot that bursts on a tile (the bouncer's pieces)"},
    {17, &CEnemyBullet::Behaviour17, "the bouncer that turns into a reflected shot"},
    {18, &CEnemyBullet::Behaviour18, "the emitter that turns clockwise"},
    {19, &CEnemyBullet::Behaviour19, "the emitter that turns anticlockwise"},
    {20, &CEnemyBullet::Behaviour20, "the shot that creeps and then speeds along its line"},
    {21, &CEnemyBullet::Behaviour21, "the shot that flies a circle clockwise"},
    {22, &CEnemyBullet::Behaviour22, "the shot that flies a circle anticlockwise"},
    {23, &CEnemyBullet::Behaviour23, "the shot that slides along a wall"},
    {24, &CEnemyBullet::Behaviour24, "the circling emitter of slow shots"},
    {25, &CEnemyBullet::Behaviour25, "the shot that speeds up from rest"},
    {26, &CEnemyBullet::Behaviour26, "the boomerang that returns to its thrower"},
    {27, &CEnemyBullet::Behaviour27, "the emitter that bounces once"},
    {28, &CEnemyBullet::Behaviour28, "the shot that waits for its firer's signal"},
    {29, &CEnemyBullet::Behaviour29, "the shell that releases a bouncing shot"},
    {30, &CEnemyBullet::Behaviour30, "the shot that turns at walls until it lands"},
    {31, &CEnemyBullet::Behaviour31, "the delayed homer"},
    {32, &CEnemyBullet::Behaviour32, "the shot that slows along its line"},
    {33, &CEnemyBullet::Behaviour33, "the blast"},
    {34, &CEnemyBullet::Behaviour34, "the small blast"},
    {35, &CEnemyBullet::Behaviour35, "the shell that bursts into a blast"},
    {36, &CEnemyBullet::Behaviour36, "the lobbed spinner"},
    {37, &CEnemyBullet::Behaviour37, "the puff"},
    {38, &CEnemyBullet::Behaviour38, "the shell that bursts into a puff"},
    {39, &CEnemyBullet::Behaviour39, "the shell that scatters two shots"},
    {40, &CEnemyBullet::Behaviour40, "the sky dropper"},
    {41, &CEnemyBullet::Behaviour41, "the sparking shot that bursts on a tile"},
    {42, &CEnemyBullet::Behaviour42, "the shell that releases two crawlers"},
    {43, &CEnemyBullet::Behaviour43, "the fast crawler"},
    {44, &CEnemyBullet::Behaviour44, "the slow crawler"},
    {45, &CEnemyBullet::Behaviour45, "the shot that rises and curves down"},
    {46, &CEnemyBullet::Behaviour46, "the falling arc"},
    {47, &CEnemyBullet::Behaviour47, "the shot with a glowing trail"},
    {48, &CEnemyBullet::Behaviour48, "the blast pillar"},
    {49, &CEnemyBullet::Behaviour49, "the shot that drifts and sways"},
    {50, &CEnemyBullet::Behaviour50, "the sticky bomb"},
    {51, &CEnemyBullet::Behaviour51, "the trail layer that stops and then dashes"},
    {52, &CEnemyBullet::Behaviour52, "the trail piece"},
    {53, &CEnemyBullet::Behaviour53, "the spiral around a drifting centre"},
    {54, &CEnemyBullet::Behaviour54, "the homing blast"},
    {55, &CEnemyBullet::Behaviour55, "the turning shot"},
    {56, &CEnemyBullet::Behaviour56, "the bouncing bomb"},
    {57, &CEnemyBullet::Behaviour57, "the wave that spins"},
    {58, &CEnemyBullet::Behaviour58, "the large shot with a glowing trail"},
    {59, &CEnemyBullet::Behaviour59, "the pulsing shot"},
};

// A kind without a routine flies on with its firing velocity.
void CEnemyBullet::RunBehaviour() {
  // The check sits inside a member so it can read the private table. The build fails if the rows
  // are out of kind order.
  static_assert(RowsInKindOrder(kRows));
  RunKindRoutine(*this, kRows, kind, nullptr);
}
