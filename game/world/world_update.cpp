/*
 * Update runs once per frame. It polls input, lets Escape stop the music and return to the title,
 * blanks the input while it is disabled, and then dispatches on stageState. Each handler returns
 * the next scene, and SceneId::Stage keeps play going. Entry leads to Play. Play can move to the
 * Menu, a scroll, Dying or a refill. Scrolls and refills return to Play, Dying returns to Entry or
 * ends in GameOver, and the cleared states finish through LeaveClearedStage. stageStateTimer
 * counts frames within the current state.
 */
#include <cmath>
#include <cstdio>

#include "engine/input/input_devices.h"
#include "game/app/scene_id.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/fade.h"
#include "game/world/game_rules.h"
#include "game/world/sound_ids.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

// One frame of play: the input, then the stage state machine.

namespace {

// The distance in pixels the player is walked each frame during left, up and down scrolls.
constexpr float kScrollWalk = 0.6f;

// The tile column of a pixel within its 512-pixel screen, and the tile row
// within its 480-pixel screen (signed remainders, as the steps count them).
std::int32_t ColumnInScreen(float px) { return (static_cast<std::int32_t>(px) / 32) % 16; }
// Integer division by 32 gives the tile, and the remainder gives its place in the screen. For
// example, px = 1000 gives 31 % 16 = 15, and py = 500 gives 15 % 15 = 0. A negative px such as −40
// gives −1.
std::int32_t RowInScreen(float py) { return (static_cast<std::int32_t>(py) / 32) % 15; }

// Walking animations switch to the walk while a horizontal scroll carries
// the player on.
void WalkOn(CPlayer& player) {
  // Other animations keep their frame set, and only Animate advances them.
  if (player.animation == PlayerAnim::Stand || player.animation == PlayerAnim::WalkStart ||
      player.animation == PlayerAnim::Land) {
    player.SetAnimation(PlayerAnim::Walk);
  }
  player.Animate();
}

}  // namespace

std::int32_t CWorld::Update() {
  PollInput();
  // This is checked before loaded_, so Escape leaves even from a world that never loaded.
  if (g_InputDevices.IsKeyDown(plat::dik::kEscape)) {
    StopBGM();
    return SceneId::Title;
  }
  if (!loaded_) return SceneId::Stage;
  // PollInput has just rebuilt the input, so it is zeroed again here before any handler reads it.
  if (!inputEnabled) {
    mergedInput.horizontal = 0;
    mergedInput.vertical = 0;
    for (int b = 0; b < kMergedButtons; ++b) mergedInput.buttons[b] = 0;
  }
  switch (stageState) {
    case StageState::Entry:
      return UpdateEntry();
    case StageState::Play:
      return UpdatePlay();
    case StageState::ScrollLeft:
      // Each step returns true once the camera and the player have both arrived.
      if (ScrollLeftStep()) SetState(StageState::Play);
      return SceneId::Stage;
    case StageState::ScrollRight:
      if (ScrollRightStep()) SetState(StageState::Play);
      return SceneId::Stage;
    case StageState::ScrollUp:
      if (ScrollUpStep()) SetState(StageState::Play);
      return SceneId::Stage;
    case StageState::ScrollDown:
      if (ScrollDownStep()) SetState(StageState::Play);
      return SceneId::Stage;
    case StageState::Cleared:
    case StageState::ClearedShort:
    case StageState::ClearedNoWarp:
      return UpdateCleared();
    case StageState::RefillHealth:
      return UpdateRefillHealth();
    case StageState::RefillWeapon:
      return UpdateRefillWeapon();
    case StageState::Menu:
      // In the menu only the player's menu runs; every object stays still.
      player->UpdateMenu();
      return SceneId::Stage;
    case StageState::Dying:
      return UpdateDying();
    case StageState::BossGaugeFill:
      if (display.FillBossGauge()) SetState(StageState::Play);
      return SceneId::Stage;
    case StageState::DoorTransit:
      // During a door transit only the event objects update.
      eventObjectList->UpdateAll();
      return SceneId::Stage;
    default:
      return SceneId::Stage;
  }
}

std::int32_t CWorld::UpdateEntry() {
  // Fading by 15 per frame takes an alpha of 255 to 0 in 17 frames.
  overlayAlpha = overlayAlpha > 15 ? static_cast<std::uint8_t>(overlayAlpha - 15) : 0;
  // The timer is compared before it is incremented, so the drop starts on the 121st Entry frame,
  // falling at vy = 16.
  if (stageStateTimer == 120) {
    player->SetAnimation(PlayerAnim::Travel);
    player->vy = 16.0f;
    player->vx = 0.0f;
  }
  ++stageStateTimer;
  if (player->animation == PlayerAnim::Travel) {
    // On landing the fall stops. Move still runs in that frame, with vy now 0.
    if (stageMap->CheckLanding(&player->x, &player->y)) {
      player->vy = 0.0f;
      player->SetAnimation(PlayerAnim::Arrive);
      PlaySE(se::kArrive);
    }
    player->Move();
    stageMap->UpdateCamera(player->x, player->y - static_cast<float>(player->height / 2), false);
  }
  // Control returns only after the Arrive animation has played through once.
  if (player->animation == PlayerAnim::Arrive && player->AnimateOnce()) {
    inputEnabled = 1;
    eventObjectsEnabled = 1;
    shakeAmplitude = 0.0f;
    SetState(StageState::Play);
  }
  return SceneId::Stage;
}

std::int32_t CWorld::UpdatePlay() {
  CPlayer& p = *player;
  // Only a button value of exactly 1 opens the menu, not larger values while it is held. The menu
  // also stays shut during a freeze or at 0 hp.
  const bool menuPressed = mergedInput.buttons[kButtonMenu] == 1;
  if (menuPressed && freezeTimer == 0 && p.hp[p.character] > 0) {
    PlaySE(se::kMenuOpen);
    SetState(StageState::Menu);
    return SceneId::Stage;
  }
  ++playTimer;
  // Fading by 5 takes an alpha of 255 to 0 in 51 frames.
  overlayAlpha = overlayAlpha > 5 ? static_cast<std::uint8_t>(overlayAlpha - 5) : 0;

  // While freezeTimer is non-zero, enemies, their bullets, event objects and player shots stand
  // still. The player, drops and effects keep running.
  if (freezeTimer == 0) {
    enemyList->UpdateAll();
    enemyList->MoveAll();
    enemyBulletList->UpdateAll();
    enemyBulletList->MoveAll();
    eventObjectList->UpdateAll();
  }
  p.Update();
  p.Move();
  if (freezeTimer == 0) {
    p.boardShots->UpdateAll();
    p.shots->UpdateAll();
  }
  dropItemList->UpdateAll();
  dropItemList->MoveAll();
  effectList->UpdateAll();
  // Damage and pickups need input enabled, while event-object touches follow eventObjectsEnabled.
  if (inputEnabled) p.CheckDamage(enemyList.get(), enemyBulletList.get());
  if (inputEnabled) p.CollectDropItems(dropItemList.get());
  if (eventObjectsEnabled) p.TouchEventObjects(eventObjectList.get());
  if (freezeTimer == 0) p.shots->HitTestAll();
  UpdateShake();

  const bool climbing = p.animation == PlayerAnim::Climb || p.animation == PlayerAnim::ClimbTop;
  // The camera aims at the player's next x. Results 1 to 4 map to ScrollLeft + 0 to 3, so the four
  // scroll states must follow ScrollLeft in consecutive values.
  const std::int8_t scroll = stageMap->UpdateCamera(p.x + p.vx, p.y - static_cast<float>(p.height / 2), climbing);
  if (scroll >= 1 && scroll <= 4) SetState(StageState::ScrollLeft + scroll - 1);

  if (p.CheckDeath()) {
    StopBGM();
    SetState(StageState::Dying);
    // A refill asked for in the frame of death would revive a dead player
    // stuck in the death animation with the music stopped: death wins.
    return SceneId::Stage;
  }
  // A health request at full health is dropped. If energy is also pending, the SetState below runs
  // later and RefillWeapon wins.
  if (p.pendingHp != 0) {
    if (p.hp[p.character] >= game_rules::kFullHealth) {
      p.pendingHp = 0;
    } else {
      SetState(StageState::RefillHealth);
    }
  }
  if (p.pendingEnergy != 0) {
    // Weapon 0 has no energy: nothing to refill.
    if (p.weapon <= 0 || p.weapon > CPlayer::kWeapons) {
      p.pendingEnergy = 0;
    } else if (p.energy[p.weapon - 1] > 108) {
      p.energy[p.weapon - 1] = game_rules::kFullEnergy;
      p.pendingEnergy = 0;
    } else {
      SetState(StageState::RefillWeapon);
    }
  }
  return SceneId::Stage;
}

// The player walks left by kScrollWalk until the column under his right edge is 14. The step is
// done only when the camera also reports 0, and playTimer is held at 0 throughout.
bool CWorld::ScrollLeftStep() {
  CPlayer& p = *player;
  playTimer = 0;
  const float half = static_cast<float>(p.width / 2);
  const std::int8_t camera = stageMap->UpdateCamera(p.x, p.y - static_cast<float>(p.height / 2), true);
  if (ColumnInScreen(p.x + half) != 14) {
    p.x -= kScrollWalk;
    WalkOn(p);
  }
  return camera == 0 && ColumnInScreen(p.x + half) == 14;
}

bool CWorld::ScrollRightStep() {
  CPlayer& p = *player;
  playTimer = 0;
  const float half = static_cast<float>(p.width / 2);
  float distance = 0.0f, speed = 0.0f;
  const bool moving = ColumnInScreen(p.x - half) != 1;
  if (moving) {
    // This is the distance left to the next 512-pixel boundary. For example, p.x − half = 600
    // gives 512 − fmod(568, 512) = 456, and with 24 transition frames left the speed is 19.
    distance = 512.0f - std::fmod(p.x - half - 32.0f, 512.0f);
    if (stageMap->transitionFrames != 0) {
      speed = distance / static_cast<float>(stageMap->transitionFrames);
    } else if (distance < 1.0f) {
      // Without frames left the walk stands still; a remainder that float
      // rounding left under a pixel is taken at once so the scroll ends.
      speed = distance;
    }
  }
  // The camera aims at the destination x, not the player's current x.
  const std::int8_t camera = stageMap->UpdateCamera(p.x + distance, p.y - static_cast<float>(p.height / 2), true);
  if (moving) {
    p.x += speed;
    WalkOn(p);
  }
  return camera == 0 && ColumnInScreen(p.x - half) == 1;
}

bool CWorld::ScrollUpStep() {
  CPlayer& p = *player;
  playTimer = 0;
  const float middle = p.y - static_cast<float>(p.height / 2);
  const std::int8_t camera = stageMap->UpdateCamera(p.x, middle, true);
  if (RowInScreen(middle) != 13) {
    p.y -= kScrollWalk;
    p.Animate();
  }
  // Unlike the other steps, this one ends as soon as the camera reports 0, whatever row the player
  // is on.
  return camera == 0;
}

bool CWorld::ScrollDownStep() {
  CPlayer& p = *player;
  playTimer = 0;
  const std::int8_t camera = stageMap->UpdateCamera(p.x, p.y - static_cast<float>(p.height / 2), true);
  if (RowInScreen(p.y - static_cast<float>(p.height / 2)) != 1) {
    p.y += kScrollWalk;
    p.Animate();
  }
  return camera == 0 && RowInScreen(p.y - static_cast<float>(p.height / 2)) == 1;
}

std::int32_t CWorld::UpdateRefillHealth() {
  CPlayer& p = *player;
  if (p.hp[p.character] >= game_rules::kFullHealth) {
    SetState(StageState::Play);
    return SceneId::Stage;
  }
  // Setting the timer to 6 and decrementing it in the same frame gives one tick every 6 frames: 0
  // ticks, then 5, 4, 3, 2, 1, and 0 ticks again.
  if (stageStateTimer == 0) {
    if (p.pendingHp > 0) --p.pendingHp;
    ++p.hp[p.character];
    PlaySE(se::kTick);
    stageStateTimer = 6;
  }
  --stageStateTimer;
  // The refill ends when the request is used up, or earlier when the check above finds full
  // health.
  if (p.pendingHp == 0) SetState(StageState::Play);
  return SceneId::Stage;
}

std::int32_t CWorld::UpdateRefillWeapon() {
  CPlayer& p = *player;
  if (p.weapon <= 0 || p.weapon > CPlayer::kWeapons) {
    p.pendingEnergy = 0;
    SetState(StageState::Play);
    return SceneId::Stage;
  }
  std::int32_t& energy = p.energy[p.weapon - 1];
  if (energy > 108) {
    energy = game_rules::kFullEnergy;
    SetState(StageState::Play);
    return SceneId::Stage;
  }
  if (stageStateTimer == 0) {
    if (p.pendingEnergy > 0) --p.pendingEnergy;
    // Each tick adds 4 energy, every 6 frames, under the same timer scheme as the health refill.
    energy += 4;
    PlaySE(se::kTick);
    stageStateTimer = 6;
  }
  --stageStateTimer;
  if (p.pendingEnergy == 0) SetState(StageState::Play);
  return SceneId::Stage;
}

// Nothing here checks damage, pickups or shot hits; it only updates and moves the objects.
void CWorld::RunObjectsWithoutCollisions() {
  player->boardShots->UpdateAll();
  player->shots->UpdateAll();
  enemyList->UpdateAll();
  enemyList->MoveAll();
  enemyBulletList->UpdateAll();
  enemyBulletList->MoveAll();
  eventObjectList->UpdateAll();
  dropItemList->UpdateAll();
  dropItemList->MoveAll();
  effectList->UpdateAll();
  UpdateShake();
}

std::int32_t CWorld::UpdateDying() {
  CPlayer& p = *player;
  ++playTimer;
  // On the first frame the overlay is reset to transparent black at depth 1, so the later fade
  // darkens play but not the display.
  if (stageStateTimer == 0) SetFlash(0, 0, 0, 0, 1);
  ++stageStateTimer;
  p.Animate();
  ++p.stepTimer;
  RunObjectsWithoutCollisions();
  // From frame 221 on, the overlay fades as FadeTowardBlack computes.
  if (stageStateTimer > 220) overlayAlpha = FadeTowardBlack(overlayAlpha);
  if (stageStateTimer > 240) {
    retryBanner = 1;
    // A failed respawn ends the game.
    if (!p.Respawn()) return SceneId::GameOver;
    freezeTimer = 0;
    char track[64];
    // For example, stage 3 plays "data/bgm/stage03.ogg". Stage 10 switches to the stage 11 track
    // once bossRushCount[0] reaches 8.
    if (stageNumber == 10 && bossRushCount[0] >= 8) {
      std::snprintf(track, sizeof track, "data/bgm/stage11.ogg");
    } else {
      std::snprintf(track, sizeof track, "data/bgm/stage%02d.ogg", stageNumber);
    }
    PlayBGM(track);
    SetState(StageState::Entry);
    // The bosses count as unbeaten again for the retry.
    for (auto& word : bossBeaten) word = 0;
  }
  return SceneId::Stage;
}

std::int32_t CWorld::UpdateCleared() {
  CPlayer& p = *player;
  // A short clear plays for 120 frames and leaves after 240; the other clears take 300 and 420.
  // Frame 0 disables input, frames 1 to playEnd run the stage with an idle player, and the frames
  // after that warp the player out, except in ClearedNoWarp.
  const bool shortClear = stageState == StageState::ClearedShort;
  const std::int32_t playEnd = shortClear ? 120 : 300;
  const std::int32_t sequenceEnd = shortClear ? 240 : 420;
  if (stageStateTimer > sequenceEnd) return LeaveClearedStage();
  if (stageStateTimer > playEnd) {
    // Warp-out: the player departs and rises out of the screen.
    if (stageState != StageState::ClearedNoWarp) {
      if (p.animation == PlayerAnim::Travel) {
        p.Move();
      } else if (p.animation == PlayerAnim::Depart) {
        if (p.AnimateOnce()) {
          PlaySE(se::kTakeOff);
          p.vy = -16.0f;
          p.SetAnimation(PlayerAnim::Travel);
        }
      } else {
        p.SetAnimation(PlayerAnim::Depart);
      }
    }
  } else if (stageStateTimer > 0) {
    // The stage goes on around a player who stands still and cannot be hurt.
    mergedInput = MergedInput{};
    // The input was emptied just above, so the player stands still while physics still apply.
    p.Update();
    p.Move();
    RunObjectsWithoutCollisions();
  } else {
    inputEnabled = 0;
    // Only a full clear starts the item-get music, chosen by character.
    if (stageState == StageState::Cleared) PlayBGM(p.character == 0 ? "data/bgm/get1.ogg" : "data/bgm/get2.ogg");
  }
  ++stageStateTimer;
  return SceneId::Stage;
}

std::int32_t CWorld::LeaveClearedStage() {
  // Stage 11 leads to the ending. Otherwise the stage number advances: 8→9, 9→12, 12→13, 13→10,
  // 10→11, and then the castle map is shown.
  if (stageNumber >= 8) {
    if (stageNumber == 11) return SceneId::Ending;
    // The castle stages run 8, 9, 12, 13, 10, 11.
    if (stageNumber == 9) {
      stageNumber = 12;
    } else if (stageNumber == 13) {
      stageNumber = 10;
    } else {
      ++stageNumber;
    }
    return SceneId::CastleMap;
  }
  // A stage number below 0 (left by a second item-get pass) has no item to
  // give: show the password instead of reading outside the cleared flags.
  if (stageNumber < 0 || clearedStages[stageNumber]) {
    showPassword = 1;
    return SceneId::Password;
  }
  // A stage that is not yet cleared leads to the item-get scene.
  return SceneId::ItemGet;
}
