#include "game/objects/enemy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/objects/enemy_bullet.h"
#include "game/world/pattern.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"

namespace {

// How far outside the view an enemy may drift before it is removed.
constexpr float kCullMargin = 256.0f;

// Installed once at start by the enemies library.
std::span<const EnemyBehaviour> installedBehaviours;

}  // namespace

CEnemy::CEnemy(const Pattern* p, std::int32_t id, float atX, float atY, std::int8_t facing, std::uint8_t back,
               CEnemy* owner)
    : parent(owner) {
  if (parent) {
    parent->children.push_back(this);
    childParam = parent->childParam;
    childParam2 = parent->childParam2;
  }
  SetPattern(const_cast<Pattern*>(p));
  SetAnimation(0);
  type = p ? p->kind : 0;
  x = atX;
  y = atY;
  direction = facing;
  spawnId = id;
  behind = (p && (p->flags & kPatternBackLayer)) ? 1 : back;
  if (p) {
    hp = p->hitPoints;
    attack = p->attack;
    width = p->width;
    height = p->height;
  }
}

CEnemy::~CEnemy() {
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (CEnemy* child : children) child->parent = nullptr;
  for (CEnemyBullet* bullet : bullets) bullet->parent = nullptr;
  // The boss gauge must not go on reading the hit points of a boss that is
  // gone (culled, released without detaching, or cleared with the list).
  if (g_World.display.gaugeHealth == &hp) g_World.display.AttachBossGauge(nullptr);
  if (holdsInput) g_World.SetInputEnabled(1);
}

void CEnemy::Update() {
  if (!(pattern && (pattern->flags & kPatternNeverCulled)) && !IsNearScreen(kCullMargin)) {
    Release();
    return;
  }
  RunBehaviour();
  ++age;
  if (invincible != 0) --invincible;
  hit = 0;
}

void CEnemy::RunBehaviour() {
  // An enemy running before the table is in is a start-up fault: stopping
  // beats a world of enemies that silently stand still.
  if (installedBehaviours.empty()) {
    std::fprintf(stderr, "enemy behaviours are not installed\n");
    std::abort();
  }
  if (type < 0 || static_cast<std::size_t>(type) >= installedBehaviours.size()) return;
  if (const EnemyBehaviour routine = installedBehaviours[static_cast<std::size_t>(type)]) routine(*this);
}

void SetEnemyBehaviours(std::span<const EnemyBehaviour> routines) { installedBehaviours = routines; }

void CEnemy::Move() {
  x += vx;
  y += vy;
}

void CEnemy::Draw(float cameraX, float cameraY) {
  if (behind == 0) DrawSprite(cameraX, cameraY);
}

void CEnemy::DrawBehind(float cameraX, float cameraY) {
  if (behind != 0) DrawSprite(cameraX, cameraY);
}

void CEnemy::DrawSprite(float cameraX, float cameraY) {
  // Blinks while invincible: hidden 5 frames out of every 10.
  if (invincible % 10 >= 5) return;
  DrawFrame(cameraX, cameraY);
}

// Children and bullets go through the world's services, which own the lists
// (the enemy list holds enemies; an enemy does not reach into it).
void CEnemy::SpawnChild(std::int32_t set, std::int32_t index, float atX, float atY, std::int8_t facing) {
  g_World.SpawnEnemy(set, index, atX, atY, facing, this);
}

void CEnemy::SpawnChildBehind(std::int32_t set, std::int32_t index, float atX, float atY, std::int8_t facing) {
  g_World.SpawnEnemyBehind(set, index, atX, atY, facing, this);
}

void CEnemy::Shoot(std::int32_t bulletPattern, float atX, float atY, float speed, float heading, std::uint16_t damage,
                   std::uint16_t kind) {
  g_World.SpawnEnemyBullet(bulletPattern, atX, atY, speed, heading, damage, kind, this);
}

void CEnemy::AttachBossGauge() {
  g_World.display.AttachBossGauge(&hp);
  // Straight into the fill; the state timer runs on from where it was. Only
  // from Play: a player dying meanwhile keeps his death and restart (which
  // clears the boss anyway).
  if (g_World.stageState == StageState::Play) g_World.stageState = StageState::BossGaugeFill;
}

void CEnemy::DetachBossGauge() { g_World.display.AttachBossGauge(nullptr); }

bool CEnemy::HasBossGauge() const { return g_World.display.gaugeHealth == &hp; }

void CEnemy::TakeInput() {
  g_World.SetInputEnabled(0);
  holdsInput = 1;
}

void CEnemy::GiveInputBack() {
  g_World.SetInputEnabled(1);
  holdsInput = 0;
}
