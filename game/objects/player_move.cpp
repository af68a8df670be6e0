// The player's reset rules, per-frame movement and control, collision tests
// and drawing. The movement state is the current animation number.
#include <algorithm>
#include <cmath>

#include "engine/graphics/dx_draw.h"
#include "engine/util/math_tables.h"
#include "game/objects/enemy_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/stage/tile_query.h"
#include "game/world/game_rules.h"
#include "game/world/merged_input.h"
#include "game/world/pattern.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

constexpr float kWalkSpeed = 2.6666667f;
constexpr float kCreepSpeed = 0.35555556f;
constexpr float kFloorFriction = 0.35555556f;
constexpr float kIceFriction = 0.014814815f;
constexpr float kIceAcceleration = 0.044444446f;
constexpr float kIceStop = 0.017777778f;
constexpr float kJumpSpeed = -10.0f;
constexpr float kJumpCut = -2.5f;
constexpr float kLadderSpeed = 1.7777778f;
constexpr float kKnockBack = 1.0f;
// Frames of holding the jump button after which a rising jump is cut anyway.
constexpr std::uint32_t kJumpHoldLimit = 25;
// Frames of holding a direction after which the creep becomes a walk.
constexpr std::int32_t kCreepFrames = 8;
// The knock-back ends once fewer invulnerable frames than this are left.
constexpr std::int32_t kHurtEnd = 90;

// The ladder probe's answer for a ladder top just below the feet.
constexpr int kLadderTopBelow = 255;

int Tile(float pixels) { return static_cast<int>(pixels / 32.0f); }

CStageMap& Map() { return *g_World.stageMap; }

// Offers `hit` each enemy whose pattern has one of `flags`, under the enemy
// list's lock, until it answers true; true when one did.
template <typename Hit>
bool AnyEnemyWith(std::uint32_t flags, Hit hit) {
  CEnemyList* enemies = g_World.enemyList.get();
  if (!enemies) return false;
  CLockGuard guard(enemies->lock);
  for (CEnemy* enemy : enemies->objects) {
    if (enemy->pattern && (enemy->pattern->flags & flags) && hit(*enemy)) return true;
  }
  return false;
}

}  // namespace

// --- Reset and forms ---

void CPlayer::Reset(std::int32_t mode) {
  switch (mode) {
    case 0:
      character = 0;
      for (auto& owner : weaponOwner) owner = -1;
      for (auto& owner : specialOwned) owner = -1;
      [[fallthrough]];
    case 1:
      lives = 2;
      for (auto& slot : stock) slot = 0;
      [[fallthrough]];
    case 2:
      for (auto& e : energy) e = game_rules::kFullEnergy;
      [[fallthrough]];
    case 3:
      hp[0] = hp[1] = game_rules::kFullHealth;
      break;
    default:
      break;
  }
  // Two castle stages are played by one character alone.
  if (g_World.stageNumber == 12) {
    allowedCharacters = 1;
    character = 0;
  } else if (g_World.stageNumber == 13) {
    allowedCharacters = 2;
    character = 1;
  } else {
    allowedCharacters = 3;
    character = 0;
  }
  SelectWeapon(character, 0);
  SetAnimation(PlayerAnim::Stand);
  invulnerable = 0;
  vx = vy = 0.0f;
  pushX = pushY = 0.0f;
  direction = 1;
  menuState = 0;
  menuColumn = static_cast<std::uint8_t>(character);
  menuRow = 0;
  pendingHp = 0;
  pendingEnergy = 0;
  cooldown = 0;
  shootPose = 0;
  for (auto& counter : liveShots) counter = 0;
}

void CPlayer::SelectWeapon(std::int8_t newCharacter, std::int32_t newWeapon) {
  character = newCharacter;
  weapon = static_cast<std::int8_t>(newWeapon);
  patternIndex = newWeapon == 10 ? 19 : newWeapon + 10 * newCharacter;
  // A form outside the bank has no pattern: nothing is drawn.
  const bool inBank = patterns && patternIndex >= 0 && patternIndex < CSpriteBank::kPatterns;
  SetPattern(inBank ? &patterns[patternIndex] : nullptr);
}

bool CPlayer::Respawn() {
  lives -= 1;
  if (lives < 0) return false;
  Reset(3);
  if (g_World.stageMap) Map().Restart(&x, &y, true);
  return true;
}

bool CPlayer::CheckDeath() {
  const int c = character & 1;
  if (hp[c] <= 0) {
    g_World.PlaySE(se::kDeath);
    stepTimer = 0;
    SetAnimation(PlayerAnim::Death);
    return true;
  }
  if (g_World.stageMap && Map().IsBelowMap(Tile(x), Tile(y - 2.0f * static_cast<float>(height)))) {
    hp[c] = 0;
    g_World.PlaySE(se::kDeath);
    stepTimer = 0;
    return true;
  }
  return false;
}

void CPlayer::Move() {
  x += vx + pushX;
  y += vy + pushY;
  pushX = pushY = 0.0f;
}

// --- The frame ---

bool CPlayer::JumpPressed() const { return input && input->buttons[kButtonJump] == 1; }

void CPlayer::Update() {
  if (invulnerable > 0) --invulnerable;
  if (g_World.freezeTimer > 0) --g_World.freezeTimer;
  Fire();
  if (cooldown > 0) --cooldown;
  if (shootPose > 0) --shootPose;
  if (!input) return;

  switch (animation) {
    case PlayerAnim::Land:
      g_World.PlaySE(se::kLand);
      SetAnimation(PlayerAnim::Stand);
      StepStanding();
      break;
    case PlayerAnim::Stand:
      StepStanding();
      break;
    case PlayerAnim::WalkStart:
    case PlayerAnim::Walk:
      StepWalking();
      break;
    case PlayerAnim::Air:
      StepAir();
      break;
    case PlayerAnim::Climb:
    case PlayerAnim::ClimbTop:
      StepClimbing();
      break;
    case PlayerAnim::Hurt:
      StepHurt();
      break;
    case PlayerAnim::Arrive:
      if (AnimateOnce()) SetAnimation(PlayerAnim::Stand);
      return;
    default:
      // Travel, death and departure: the world's states move the player.
      break;
  }
  Animate();
}

void CPlayer::CentreOnColumn() {
  x = x - std::fmod(x, 32.0f) + 16.0f;
  vx = 0.0f;
  pushX = pushY = 0.0f;
}

bool CPlayer::SteerAt(float speed) {
  if (input->horizontal > 0) {
    vx = speed;
    direction = 1;
    return true;
  }
  if (input->horizontal < 0) {
    vx = -speed;
    direction = -1;
    return true;
  }
  vx = 0.0f;
  return false;
}

bool CPlayer::TryGrabLadder() {
  const int probe = static_cast<std::uint8_t>(ProbeLadder());
  if (input->vertical < 0 && probe > 0 && probe != kLadderTopBelow) {
    CentreOnColumn();
    SetAnimation(PlayerAnim::Climb);
    return true;
  }
  if (input->vertical > 0 && probe == kLadderTopBelow) {
    CentreOnColumn();
    y += static_cast<float>(height) / 1.5f;
    SetAnimation(PlayerAnim::ClimbTop);
    return true;
  }
  return false;
}

void CPlayer::StepStanding() {
  if (TryGrabLadder()) return;
  if (Land() == 0) {
    SetAnimation(PlayerAnim::Air);
    vy += game_rules::kGravity;
    return;
  }
  if (input->horizontal != 0) SetAnimation(PlayerAnim::WalkStart);
  if (JumpPressed()) {
    SetAnimation(PlayerAnim::Air);
    vy = kJumpSpeed;
    return;
  }
  const float f = IsOnSlippery() ? kIceFriction : kFloorFriction;
  if (vx < -f) {
    vx += f;
  } else if (vx > f) {
    vx -= f;
  } else {
    vx = 0.0f;
  }
  BlockHorizontal();
  vy = 0.0f;
}

void CPlayer::StepWalking() {
  if (TryGrabLadder()) return;
  float s = kWalkSpeed;
  if (std::abs(input->horizontal) < kCreepFrames && std::fabs(vx) < kWalkSpeed) {
    s = kCreepSpeed;  // the first frames of a press creep
  } else if (animation == PlayerAnim::WalkStart) {
    SetAnimation(PlayerAnim::Walk);
  }
  const bool right = input->horizontal > 0;
  const bool left = input->horizontal < 0;
  if (IsOnSlippery()) {
    if (std::fabs(vx) <= kCreepSpeed) {
      if (!SteerAt(s)) SetAnimation(PlayerAnim::Stand);
    } else if (right) {
      vx = vx >= s ? s : std::min(vx + kIceAcceleration, s);
      direction = 1;
    } else if (left) {
      vx = vx <= -s ? -s : std::max(vx - kIceAcceleration, -s);
      direction = -1;
    } else {
      if (std::fabs(vx) > kIceStop) {
        vx += vx > 0.0f ? -kIceFriction : kIceFriction;
      } else {
        vx = 0.0f;
      }
      SetAnimation(PlayerAnim::Stand);
    }
  } else if (!SteerAt(s)) {
    SetAnimation(PlayerAnim::Stand);
  }
  BlockHorizontal();
  if (Land() == 0) {
    SetAnimation(PlayerAnim::Air);
    vy += game_rules::kGravity;
    return;
  }
  if (JumpPressed()) {
    SetAnimation(PlayerAnim::Air);
    vy = kJumpSpeed;
  }
}

void CPlayer::StepAir() {
  if (input->vertical != 0 && tick > 5) {
    const int probe = static_cast<std::uint8_t>(ProbeLadder());
    if (probe > 0 && probe != kLadderTopBelow) {
      vx = vy = 0.0f;
      CentreOnColumn();
      SetAnimation(PlayerAnim::Climb);
      return;
    }
  }
  SteerAt(kWalkSpeed);
  BlockHorizontal();
  BlockCeiling();
  if (Land() != 0) {
    SetAnimation(PlayerAnim::Land);
    return;
  }
  vy += game_rules::kGravity;
  const std::uint32_t jump = input->buttons[kButtonJump];
  if ((jump == 0 || jump >= kJumpHoldLimit) && vy < kJumpCut) vy = kJumpCut;
  vy = std::min(vy, game_rules::kPlayerMaxFallSpeed);
}

void CPlayer::StepClimbing() {
  pushX = pushY = 0.0f;
  if (input->horizontal > 0) direction = 1;
  if (input->horizontal < 0) direction = -1;
  auto stepOffTop = [this] {
    SetAnimation(PlayerAnim::Stand);
    vy = 0.0f;
    y = y - std::fmod(y, 32.0f) - 1.0f;
  };
  auto climbSpeed = [this] {
    if (input->vertical > 0) return kLadderSpeed;
    if (input->vertical < 0) return -kLadderSpeed;
    return 0.0f;
  };
  const int probe = static_cast<std::uint8_t>(ProbeLadder());
  const bool bodyOnLadder = probe == 3 || (probe == 2 && !(input->horizontal != 0 && input->vertical <= 0));
  if (probe == 0) {
    SetAnimation(PlayerAnim::Air);
    vy = 0.0f;
  } else if (probe == 1 || (probe == 2 && !bodyOnLadder)) {
    stepOffTop();
  } else if (bodyOnLadder) {
    if (animation == PlayerAnim::Climb) SetAnimation(PlayerAnim::ClimbTop);
    vy = climbSpeed();
  } else if (probe == 4) {
    if (animation == PlayerAnim::ClimbTop) SetAnimation(PlayerAnim::Climb);
    vy = climbSpeed();
    if (input->vertical == 0) tick = 0;  // the climbing animation stops
    if (Land() == 1) {
      SetAnimation(PlayerAnim::Stand);
      vy = 0.0f;
    }
  }
  if (JumpPressed() && input->vertical == 0) {
    SetAnimation(PlayerAnim::Air);
    vy = 0.0f;  // let go
    return;
  }
  if (shootPose > 0) vy = 0.0f;  // no climbing while shooting
}

void CPlayer::StepHurt() {
  vx = -static_cast<float>(direction) * kKnockBack;
  BlockHorizontal();
  BlockCeiling();
  if (Land() != 0) {
    if (invulnerable < kHurtEnd) SetAnimation(PlayerAnim::Stand);
  } else {
    vy = std::min(vy + game_rules::kGravity, game_rules::kPlayerMaxFallSpeed);
    if (invulnerable < kHurtEnd) SetAnimation(PlayerAnim::Air);
  }
}

// --- Collision tests ---

bool CPlayer::BlockHorizontal() {
  const float m = vx + pushX;
  if (m == 0.0f) return false;
  const float halfWidth = static_cast<float>(width / 2);
  std::int32_t strip[4];
  if (m < 0.0f) {
    strip[0] = static_cast<std::int32_t>(x - halfWidth + m);
    strip[2] = static_cast<std::int32_t>(x - halfWidth);
  } else {
    strip[0] = static_cast<std::int32_t>(x + halfWidth);
    strip[2] = static_cast<std::int32_t>(x + halfWidth + m);
  }
  strip[1] = static_cast<std::int32_t>(y - static_cast<float>(height));
  strip[3] = static_cast<std::int32_t>(y);

  const bool enemyInTheWay = AnyEnemyWith(kPatternSolid, [&](const CEnemy& enemy) {
    const float eh = static_cast<float>(enemy.width / 2);
    const std::int32_t box[4] = {static_cast<std::int32_t>(enemy.x - eh),
                                 static_cast<std::int32_t>(enemy.y - static_cast<float>(enemy.height) + 1.0f),
                                 static_cast<std::int32_t>(enemy.x + eh), static_cast<std::int32_t>(enemy.y)};
    return RectsOverlap(strip, box);
  });
  if (enemyInTheWay) {
    vx = pushX = 0.0f;
    return true;
  }

  if (!g_World.stageMap) return false;
  const float s = m > 0.0f ? 1.0f : -1.0f;
  const int column = Tile(x + m + s * halfWidth);
  const int top = Tile(y - static_cast<float>(height));
  const int bottom = Tile(y);
  for (int row = top; row <= bottom; ++row) {
    if (Map().TileKind(column, row) != TileCollision::Passable) {
      vx = pushX = 0.0f;
      return true;
    }
  }
  return false;
}

bool CPlayer::BlockCeiling() {
  if (vy >= 0.0f) return false;
  const float halfWidth = static_cast<float>(width / 2);
  const float h = static_cast<float>(height);
  const std::int32_t head[4] = {static_cast<std::int32_t>(x - halfWidth), static_cast<std::int32_t>(y - h + vy),
                                static_cast<std::int32_t>(x + halfWidth), static_cast<std::int32_t>(y - h)};
  const bool bumpedEnemy = AnyEnemyWith(kPatternSolid, [&](CEnemy& enemy) {
    // Where the enemy was before this frame's move.
    const float eh = static_cast<float>(enemy.width / 2);
    const std::int32_t box[4] = {static_cast<std::int32_t>(enemy.x - eh),
                                 static_cast<std::int32_t>(enemy.y - static_cast<float>(enemy.height) - enemy.vy),
                                 static_cast<std::int32_t>(enemy.x + eh),
                                 static_cast<std::int32_t>(enemy.y - enemy.vy)};
    if (!RectsOverlap(head, box)) return false;
    y = enemy.y + h + 1.0f;
    vy = pushY = 0.0f;
    enemy.stoodOn = 1;
    return true;
  });
  if (bumpedEnemy) return true;

  if (!g_World.stageMap) return false;
  CStageMap& map = Map();
  const float m = vx + pushX;
  const float a = x + vx + pushX;
  const int headRow = Tile(y - h + vy + pushY);
  const int l4 = Tile(a - halfWidth + 4.0f);
  const int r4 = Tile(a + halfWidth - 4.0f);
  const int l = Tile(a - halfWidth);
  const int r = Tile(a + halfWidth);
  // A head that only grazes a corner slides past it.
  if (map.TileKind(l4, headRow) != TileCollision::Solid && map.TileKind(l, headRow) == TileCollision::Solid) {
    x = x + 32.0f - std::fmod(a - halfWidth, 32.0f);
    if (m < 0.0f) vx = pushX = 0.0f;
    return false;
  }
  if (map.TileKind(r4, headRow) != TileCollision::Solid && map.TileKind(r, headRow) == TileCollision::Solid) {
    x = x - (std::fmod(a + halfWidth, 32.0f) + 1.0f);
    if (m > 0.0f) vx = pushX = 0.0f;
    return false;
  }
  for (int column = l4; column <= r4; ++column) {
    if (map.TileKind(column, headRow) == TileCollision::Solid) {
      y = y - std::fmod(y - h, 32.0f);
      vy = pushY = 0.0f;
      return true;
    }
  }
  return false;
}

std::int8_t CPlayer::Land() {
  if (vy < 0.0f) return 0;
  const float halfWidth = static_cast<float>(width / 2);
  const std::int32_t feet[4] = {static_cast<std::int32_t>(x - halfWidth), static_cast<std::int32_t>(y),
                                static_cast<std::int32_t>(x + halfWidth), static_cast<std::int32_t>(y + vy + 1.0f)};
  if (boardShots) {
    CLockGuard guard(boardShots->lock);
    for (CPlayerShot* shot : boardShots->objects) {
      if (!shot->pattern) continue;
      std::int32_t box[4];
      shot->GetHitRect(box, shot->pattern->bodyBox);
      if (RectsOverlap(feet, box)) {
        y = static_cast<float>(box[1]);
        vy = 0.0f;
        shot->stoodOn = 1;
        return 1;
      }
    }
  }
  const bool onEnemy = AnyEnemyWith(kPatternStandOn | kPatternSolid, [&](CEnemy& enemy) {
    const float eh = static_cast<float>(enemy.width / 2);
    const float top = enemy.y - static_cast<float>(enemy.height) + 1.0f;
    // A rising enemy's strip reaches down, a falling one's up.
    const auto t0 = static_cast<std::int32_t>(top);
    const auto t1 = static_cast<std::int32_t>(top - enemy.vy);
    const std::int32_t box[4] = {static_cast<std::int32_t>(enemy.x - eh), std::min(t0, t1),
                                 static_cast<std::int32_t>(enemy.x + eh), std::max(t0, t1)};
    if (!RectsOverlap(feet, box)) return false;
    y = enemy.y - static_cast<float>(enemy.height);
    vy = pushY = 0.0f;
    enemy.stoodOn = 1;
    return true;
  });
  if (onEnemy) return 1;
  if (!g_World.stageMap) return 0;
  return LandOnFloor();
}

bool CPlayer::IsOnSlippery() {
  if (!g_World.stageMap) return false;
  CStageMap& map = Map();
  const float halfWidth = static_cast<float>(width / 2);
  const int below = Tile(y + vy + 1.0f);
  const int here = Tile(y);
  for (int column = Tile(x - halfWidth); column <= Tile(x + halfWidth); ++column) {
    if (map.IsSlippery(column, below) && map.TileKind(column, here) != TileCollision::Solid) return true;
  }
  return false;
}

// --- Drawing ---

void CPlayer::Draw(float cameraX, float cameraY) {
  const int blink = invulnerable % 6;
  if (blink >= 3 && blink <= 5) return;
  if (!pattern) return;
  auto frameOf = [this](std::int32_t anim) -> AnimFrame* {
    if (anim < 0 || static_cast<std::size_t>(anim) >= pattern->sequences.size()) return nullptr;
    auto& frames = pattern->sequences[static_cast<std::size_t>(anim)];
    if (frameIndex < 0 || static_cast<std::size_t>(frameIndex) >= frames.size()) return nullptr;
    return &frames[static_cast<std::size_t>(frameIndex)];
  };
  AnimFrame* shown = nullptr;
  if (shootPose > 0 && animation < PlayerAnim::ShootingOffset) shown = frameOf(animation + PlayerAnim::ShootingOffset);
  if (!shown) shown = frameOf(animation);  // a shooting form shorter than its plain form
  if (!shown) return;

  // Only 1 adds; any non-zero value sets normal blending back afterwards.
  if (shown->additive == 1) g_DXDraw.SetBlendMode(1);
  const float px = x - cameraX;
  const float py = y - cameraY;
  if (animation != PlayerAnim::Death) {
    const bool climbing = animation == PlayerAnim::Climb || animation == PlayerAnim::ClimbTop;
    const bool facesRight = direction >= 0 || (climbing && shootPose <= 0);
    shown->SetScale(facesRight ? 1.0f : -1.0f, 1.0f);
    shown->Draw(px, py);
  } else {
    // The death burst: eight copies flying apart and four at half the speed.
    const float r = static_cast<float>(stepTimer);
    shown->SetScale(1.0f, 1.0f);
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(45 * i);
      shown->Draw(px + CosDeg(angle) * 4.0f * r, py + SinDeg(angle) * 4.0f * r);
    }
    for (int i = 0; i < 4; ++i) {
      const float angle = static_cast<float>(90 * i);
      shown->Draw(px + CosDeg(angle) * 2.0f * r, py + SinDeg(angle) * 2.0f * r);
    }
  }
  if (shown->additive != 0) g_DXDraw.SetBlendMode(0);
}

void CPlayer::DrawShots(float cameraX, float cameraY) {
  if (shots) shots->DrawAll(cameraX, cameraY);
  if (boardShots) boardShots->DrawAll(cameraX, cameraY);
}
