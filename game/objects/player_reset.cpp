// The player's reset rules and forms: what a new game, a continue and a
// restart refill, the per-stage character rules, the weapon's form, and the
// checks that end a life (no health, or fallen out of the map).
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/stage/tile_query.h"
#include "game/world/game_rules.h"
#include "game/world/pattern.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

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
  if (g_World.stageMap) g_World.stageMap->Restart(&x, &y, true);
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
  if (g_World.stageMap &&
      g_World.stageMap->IsBelowMap(PixelToTile(x), PixelToTile(y - 2.0f * static_cast<float>(height)))) {
    hp[c] = 0;
    g_World.PlaySE(se::kDeath);
    stepTimer = 0;
    return true;
  }
  return false;
}
