/*
 * Player shots: each one is built from a pattern that gives its size and kind, and Update runs the
 * behaviour routine that the kRows table lists for that kind. HitEnemies checks the shot against
 * the enemy list under the list's lock. It then damages the first overlapping enemy, bounces off
 * it or lets the shot pass on. FindTarget picks the nearest enemy centre inside the current 512 by
 * 480 view. Both return early without an enemy list, and FindTarget also needs the stage map.
 */
#include "game/objects/player_shot.h"

#include <cmath>

#include "game/objects/enemy.h"
#include "game/objects/enemy_list.h"
#include "game/objects/kind_routines.h"
#include "game/stage/stage_map.h"
#include "game/world/pattern.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

constexpr float kBounceSpeed = 8.0f;
// Size of each pattern's damagePercent table; attack attributes outside 0-8 deal no damage.
constexpr int kAttributes = 9;
// Farther than any point of the screen from any other (512^2 + 480^2).
constexpr float kNoTargetDistance = 492544.0f;

}  // namespace

// With a null pattern, the size and kind are not set here.
CPlayerShot::CPlayerShot(const Pattern* p, float atX, float atY, std::int8_t facing, float spawnAngle) {
  SetPattern(const_cast<Pattern*>(p));
  SetAnimation(0);
  if (p) {
    width = p->width;
    height = p->height;
    kind = p->kind;
  }
  x = atX;
  y = atY;
  direction = facing;
  angle = spawnAngle;
}

// Row i handles kind i; Update checks the rows' order at compile time, so a new kind goes at its
// own index.
constexpr KindRow<CPlayerShot> CPlayerShot::kRows[kKinds] = {
    {0, &CPlayerShot::Behaviour00, "the plain shot"},
    {1, &CPlayerShot::Behaviour01, "the roller"},
    {2, &CPlayerShot::Behaviour02, "the bouncer"},
    {3, &CPlayerShot::Behaviour03, "the thrust"},
    {4, &CPlayerShot::Behaviour04, "the accelerating shot that bursts into a blast"},
    {5, &CPlayerShot::Behaviour05, "the scattered shot"},
    {6, &CPlayerShot::Behaviour06, "the shot that slows at each hit"},
    {7, &CPlayerShot::Behaviour07, "the drifting launcher"},
    {8, &CPlayerShot::Behaviour08, "the meteor"},
    {9, &CPlayerShot::Behaviour09, "the board the player rides"},
    {10, &CPlayerShot::Behaviour10, "the swipe"},
    {11, &CPlayerShot::Behaviour11, "the homing shot"},
    {12, &CPlayerShot::Behaviour12, "the boomerang"},
    {13, &CPlayerShot::Behaviour13, "the spin attack"},
    {14, &CPlayerShot::Behaviour14, "the grenade"},
    {15, &CPlayerShot::Behaviour15, "the charge shot, first level"},
    {16, &CPlayerShot::Behaviour16, "the eight-way shot"},
    {17, &CPlayerShot::Behaviour17, "the ring burst"},
    {18, &CPlayerShot::Behaviour18, "the meteor shower"},
    {19, &CPlayerShot::Behaviour19, "the sticking shot"},
    {20, &CPlayerShot::Behaviour20, "the drifter"},
    {21, &CPlayerShot::Behaviour21, "the drifting launcher's first fire"},
    {22, &CPlayerShot::Behaviour22, "the drifting launcher's second, slower fire"},
    {23, &CPlayerShot::Behaviour23, "the standing flash"},
    {24, &CPlayerShot::Behaviour24, "the blast"},
    {25, &CPlayerShot::Behaviour25, "the small blast"},
    {26, &CPlayerShot::Behaviour26, "the charge shot, second level"},
    {27, &CPlayerShot::Behaviour27, "the charge shot, third level"},
    {28, &CPlayerShot::Behaviour28, "the ceiling crawler"},
    {29, &CPlayerShot::Behaviour29, "the floor crawler"},
    {30, &CPlayerShot::Behaviour30, "the orbiter of the ring burst"},
    {31, &CPlayerShot::Behaviour31, "the orbiter starting at 90 degrees"},
    {32, &CPlayerShot::Behaviour32, "the orbiter starting at 180 degrees"},
    {33, &CPlayerShot::Behaviour33, "the orbiter starting at 270 degrees"},
    {34, &CPlayerShot::Behaviour34, "the bomb thrown at 80 degrees up"},
    {35, &CPlayerShot::Behaviour35, "the bomb thrown at 70 degrees up"},
    {36, &CPlayerShot::Behaviour36, "the bomb thrown at 60 degrees up"},
    {37, &CPlayerShot::Behaviour37, "the bomb thrown at 50 degrees up"},
    {38, &CPlayerShot::Behaviour38, "the melee volley"},
    {39, &CPlayerShot::Behaviour39, "the time stop's spiral shot"},
    {40, &CPlayerShot::Behaviour40, "the spread shot, 9 degrees down"},
    {41, &CPlayerShot::Behaviour41, "the spread shot, 9 degrees up"},
    {42, &CPlayerShot::Behaviour42, "the spread shot, 16 degrees down"},
    {43, &CPlayerShot::Behaviour43, "the spread shot, 16 degrees up"},
    {44, &CPlayerShot::Behaviour44, "the option"},
    {45, &CPlayerShot::Behaviour45, "the dive"},
};

void CPlayerShot::Update() {
  static_assert(RowsInKindOrder(kRows));
  RunKindRoutine(*this, kRows, kind, &CPlayerShot::Behaviour00);
  // stoodOn is cleared after the routine, so each routine sees only what was set since the last
  // Update.
  stoodOn = 0;
}

void CPlayerShot::HitEnemies() {
  if (state == ShotState::Bounced || power == 0 || !pattern) return;
  CEnemyList* enemies = g_World.enemyList.get();
  if (!enemies) return;
  std::int32_t reach[4];
  GetHitRect(reach, pattern->attackBox);
  const std::int32_t attribute = pattern->attack;

  CLockGuard guard(enemies->lock);
  for (CEnemy* enemy : enemies->objects) {
    const Pattern* target = enemy->pattern;
    // The hit flag set below makes later shots pass over the same enemy until it is cleared.
    if (!target || enemy->invincible != 0 || enemy->hit != 0 || (target->flags & kPatternShotsIgnore) ||
        enemy->shootable == 0)
      continue;
    std::int32_t body[4];
    enemy->GetHitRect(body, target->bodyBox);
    if (!RectsOverlap(reach, body)) continue;
    // An attribute the table lacks counts as a percentage of 0.
    const std::int32_t percent = attribute >= 0 && attribute < kAttributes ? target->damagePercent[attribute] : 0;
    // Damage is the attribute's percentage of power, rounded down: 50 percent of power 3 gives 1,
    // and 30 percent gives 0, which counts as no damage.
    const std::int32_t damage = percent * power / 100;
    if (damage > 0) {
      state = ShotState::HasHit;
      g_World.PlaySE(se::kShotHit);
      enemy->hp = static_cast<std::int16_t>(enemy->hp - damage);
      enemy->hit = 1;
      return;
    }
    // An enemy that takes no damage lets the shot pass when it is flagged so; otherwise the shot
    // bounces. At most one enemy is handled per call.
    if (target->flags & kPatternShotPassesOn) continue;
    state = ShotState::Bounced;
    g_World.PlaySE(se::kShotBounce);
    // The bounce heads right when the shot moved left or stood still, otherwise left, always
    // upward, and restarts its age.
    vx = vx <= 0.0f ? kBounceSpeed : -kBounceSpeed;
    vy = -kBounceSpeed;
    age = 0;
    return;
  }
}

// Writes 0, 0 when no enemy qualifies; otherwise it writes the body-box centre of the living enemy
// nearest the shot by squared distance.
void CPlayerShot::FindTarget(float* outX, float* outY) const {
  *outX = 0.0f;
  *outY = 0.0f;
  CEnemyList* enemies = g_World.enemyList.get();
  const CStageMap* map = g_World.stageMap.get();
  if (!enemies || !map) return;
  // The view spans 512 by 480 from the scroll position, so its centre lies 256, 240 past it, and
  // only enemies centred inside it count.
  const float centreX = map->scrollX + 256.0f;
  const float centreY = map->scrollY + 240.0f;
  float best = kNoTargetDistance;

  CLockGuard guard(enemies->lock);
  for (const CEnemy* enemy : enemies->objects) {
    if (enemy->hp <= 0 || !enemy->pattern) continue;
    const std::int32_t* box = enemy->pattern->bodyBox;
    // The box as stored, not mirrored by the enemy's facing.
    const float cx = enemy->x + static_cast<float>(box[0] + box[2]) / 2.0f;
    const float cy = enemy->y + static_cast<float>(box[1] + box[3]) / 2.0f;
    if (!(std::fabs(cx - centreX) < 256.0f && std::fabs(cy - centreY) < 240.0f)) continue;
    const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    if (d < best) {
      *outX = cx;
      *outY = cy;
      best = d;
    }
  }
}

void CPlayerShot::Draw(float cameraX, float cameraY) { DrawFrame(cameraX, cameraY); }
