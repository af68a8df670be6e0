// The player's weapons: one firing rule per character and weapon, with its
// trigger, live-shot limit, energy cost, shots, sound, cooldown and pose.
#include <array>
#include <cstdint>

#include "engine/util/math_tables.h"
#include "game/objects/player.h"
#include "game/world/merged_input.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

// Where a shot starts: x + dx * direction, y + dy.
struct ShotSpawn {
  std::int32_t pattern;
  float dx;
  float dy;
};

// A rule of the plain form: fires on the frame the button is pressed, while
// its counter is below `limit`, `energy` is at least `cost` and the cooldown
// has run out.
struct FireRule {
  bool fires;
  std::int32_t limit;
  std::int32_t cost;  // energy needed
  bool takesEnergy;   // false: only needed (the charge shot pays later)
  std::array<ShotSpawn, 4> shots;
  std::int32_t shotCount;
  std::int32_t counterAdded;
  std::int32_t sound;
  std::int32_t cooldown;
  std::int32_t pose;
};

constexpr ShotSpawn kAhead(std::int32_t p) { return {p, 32.0f, -24.0f}; }
constexpr ShotSpawn kAbove(std::int32_t p) { return {p, 0.0f, -24.0f}; }

// Cases 0-20 (weapon + 10 x character). Cases 5, 6, 9, 10, 13 and 20 have
// special parts handled in Fire; their rows hold what they share.
constexpr std::array<FireRule, 21> kFireRules = {{
    {true, 3, 0, true, {kAhead(0)}, 1, 1, se::kShotPlain, 4, 15},                    // 0
    {true, 3, 4, true, {kAhead(1)}, 1, 1, se::kShotRoller, 4, 15},                   // 1
    {true, 1, 12, true, {kAbove(2)}, 1, 1, se::kShotBouncer, 4, 15},                 // 2
    {true, 1, 4, true, {kAhead(3)}, 1, 1, se::kShotThrust, 4, 15},                   // 3
    {true, 2, 4, true, {kAhead(4)}, 1, 1, se::kShotBlast, 4, 15},                    // 4
    {true, 6, 1, true, {kAhead(5)}, 1, 1, se::kShotRapid, 4, 8},                     // 5: rapid fire
    {true, 1, 28, true, {}, 0, 0, se::kTimeStop, 180, 15},                           // 6: time stop
    {true, 2, 8, true, {kAhead(7)}, 1, 1, se::kShotDrifter, 60, 15},                 // 7
    {true, 3, 4, true, {kAbove(28), kAbove(29)}, 2, 2, se::kShotCrawlers, 4, 15},    // 8
    {true, 1, 4, true, {ShotSpawn{9, 32.0f, -32.0f}}, 1, 1, se::kShotPlain, 4, 15},  // 9: board
    {true, 0, 0, true, {ShotSpawn{10, 24.0f, -30.0f}, ShotSpawn{38, 24.0f, -30.0f}}, 2, 0, se::kSwipe, 10, 15},  // 10
    {true, 3, 2, true, {kAhead(11)}, 1, 1, se::kShotHoming, 4, 15},                                              // 11
    {true, 1, 8, true, {kAbove(12)}, 1, 1, se::kShotBoomerang, 4, 15},                                           // 12
    {true, 1, 4, true, {kAbove(13)}, 1, 1, se::kSpinAttack, 4, 60},  // 13: in the air only
    {true, 1, 6, true, {kAhead(34), kAhead(35), kAhead(36), kAhead(37)}, 4, 0, se::kBombs, 60, 15},  // 14
    {true, 1, 4, false, {kAhead(15)}, 1, 1, se::kChargeShot, 4, 15},                                 // 15: charge shot
    {true, 1, 4, true, {kAbove(40), kAbove(41), kAbove(42), kAbove(43)}, 4, 4, se::kShotSpread, 4, 15},  // 16
    {true, 9, 8, true, {kAhead(17)}, 1, 8, se::kRingBurst, 4, 15},                                       // 17
    {true, 1, 4, true, {ShotSpawn{18, -300.0f, -300.0f}}, 1, 1, se::kMeteorShower, 4, 15},               // 18
    {false, 0, 0, false, {}, 0, 0, 0, 0, 0},  // 19: nothing fires
    {true, 0, 0, true, {ShotSpawn{10, 24.0f, -30.0f}, ShotSpawn{38, 24.0f, -30.0f}}, 2, 0, se::kSwipe, 10, 15},  // 20
}};

constexpr std::int32_t kTimeStopFrames = 180;
constexpr std::int32_t kTimeStopEffect = 13;
constexpr std::int32_t kOptionPattern = 44;
constexpr std::int32_t kVolleyCounter = 10;

}  // namespace

void CPlayer::Fire() {
  const float d = static_cast<float>(direction);
  if (g_World.freezeTimer > 0) {
    // Time stands still: sparks all over the screen around the player.
    const float offsetY = 200.0f - static_cast<float>(Random() % 400u);
    const float offsetX = 300.0f - static_cast<float>(Random() % 600u);
    g_World.SpawnEffect(0, x + offsetX, y + offsetY, direction);
  }
  if (animation >= PlayerAnim::Hurt || !input || !shots || !boardShots) return;

  const std::int32_t c = weapon + 10 * character;
  if (c < 0 || c >= static_cast<std::int32_t>(kFireRules.size())) return;
  const FireRule& rule = kFireRules[static_cast<std::size_t>(c)];
  if (!rule.fires) return;
  const std::uint32_t fire = input->buttons[kButtonFire];
  std::uint8_t& counter = liveShots[c];
  // Weapon 0 has no energy; weapons 1-10 keep theirs in energy[weapon - 1].
  std::int32_t noEnergy = 0;
  std::int32_t& ammo = weapon >= 1 && weapon <= kWeapons ? energy[weapon - 1] : noEnergy;

  auto spawnShots = [&] {
    for (std::int32_t i = 0; i < rule.shotCount; ++i) {
      const ShotSpawn& s = rule.shots[static_cast<std::size_t>(i)];
      CPlayerShotList& list = c == 9 ? *boardShots : *shots;
      list.Spawn(s.pattern, x + s.dx * d, y + s.dy, direction, 0.0f);
    }
  };

  switch (c) {
    case 5: {
      // Rapid fire: while held, and after release on every fourth frame of
      // the pose; energy is paid once per pose.
      const bool trigger = fire > 0 || (shootPose != 0 && shootPose % 4 == 0);
      if (!trigger || ammo < rule.cost || counter >= rule.limit || cooldown != 0) return;
      spawnShots();
      g_World.PlaySE(rule.sound);
      counter = static_cast<std::uint8_t>(counter + rule.counterAdded);
      cooldown = rule.cooldown;
      if (shootPose == 0) {
        shootPose = rule.pose;
        ammo -= rule.cost;
      }
      return;
    }
    case 10: {
      // Melee volleys while held; the sound on every third one.
      if (fire == 0) counter = 0;
      if (fire == 0 || cooldown != 0) return;
      if (counter == 0) g_World.PlaySE(rule.sound);
      counter = static_cast<std::uint8_t>((counter + 1) % 3);
      spawnShots();
      cooldown = rule.cooldown;
      shootPose = rule.pose;
      return;
    }
    case 20: {
      // The volley of case 10 and, while none is out and energy is left, the
      // option.
      if (fire == 0 || cooldown != 0) return;
      g_World.PlaySE(rule.sound);
      spawnShots();
      cooldown = rule.cooldown;
      shootPose = rule.pose;
      std::uint8_t& options = liveShots[kVolleyCounter];
      if (options < 1 && ammo > 0) {
        options = static_cast<std::uint8_t>(options + 1);
        shots->Spawn(kOptionPattern, x + 32.0f * d, y - 32.0f, direction, 0.0f);
      }
      return;
    }
    default:
      break;
  }

  if (fire != 1 || counter >= rule.limit || ammo < rule.cost || cooldown != 0) return;
  if (c == 13 && animation != PlayerAnim::Air) return;
  if (rule.takesEnergy) ammo -= rule.cost;
  if (c == 6) {
    g_World.SpawnEffectWithParam(kTimeStopEffect, x, y - 24.0f, 1, 0.0f);
    g_World.freezeTimer = kTimeStopFrames;
  }
  spawnShots();
  counter = static_cast<std::uint8_t>(counter + rule.counterAdded);
  g_World.PlaySE(rule.sound);
  cooldown = rule.cooldown;
  shootPose = rule.pose;
}
