/*
 * Runs the triggered sequences of stage event objects: each frame Update animates the object and,
 * once triggered is set, sends it by kind range to the gate, pickup or door routine. Gate and door
 * routines step their own animation as a state machine and end by clearing triggered and setting
 * the world back to Play; a pickup acts and releases itself in one frame.
 */
#include "game/objects/event_object.h"

#include "game/objects/drop_item.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/game_rules.h"
#include "game/world/pattern.h"
#include "game/world/sound_ids.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"

namespace {

constexpr std::uint8_t kFadeStep = 15;

}  // namespace

CEventObject::CEventObject(Pattern* p, float px, float py, std::int32_t objectParam, std::int32_t objectKind) {
  pattern = p;
  SetAnimation(0);
  x = px;
  y = py;
  direction = 1;
  // A null pattern leaves width and height at 0.
  width = p ? p->width : 0;
  height = p ? p->height : 0;
  kind = objectKind;
  param = objectParam;
  triggered = 0;
}

void CEventObject::Update() {
  Animate();
  if (!triggered) return;
  // Gates are kinds 8-10 and pickups 16-23; doors are the even kinds 24-62.
  if (kind >= EventObjectKind::GateLoud && kind <= EventObjectKind::GateSilent) {
    UpdateGate();
  } else if (kind >= EventObjectKind::HealthLarge && kind <= EventObjectKind::Stock3) {
    UpdatePickup();
  } else if (IsDoor(kind)) {
    UpdateDoor();
  } else {
    // No sequence: give play back rather than leave the world in its transit.
    triggered = 0;
    g_World.SetState(StageState::Play);
  }
}

void CEventObject::Draw(float cameraX, float cameraY) {
  // A door is not drawn while event objects are disabled or while its pair has no warp link.
  if (IsDoor(kind) && (!g_World.eventObjectsEnabled || WarpLink() < 0)) return;
  DrawActorFrame(*this, cameraX, cameraY);
}

std::int32_t CEventObject::WarpLink() const {
  const std::int32_t pair = DoorPair(kind);
  // For example kind 30 is pair (30 - 24) / 2 = 3; a pair outside the world's link table yields
  // -1, which hides the door.
  if (pair < 0 || pair >= CWorld::kWarpLinks) return -1;
  return g_World.warpLinks[pair];
}

void CEventObject::Clank(bool sounds) {
  if (sounds) g_World.PlaySE(se::kGate);
}

// Opens, walks the player through into the next screen to the right while the
// camera scrolls, and closes behind it.
void CEventObject::UpdateGate() {
  const bool loud = kind == EventObjectKind::GateLoud;
  const bool soundsOpening = loud || kind == EventObjectKind::GateOpening;
  switch (animation) {
    case GateClosed:
      SetAnimation(GateOpen1);
      Clank(soundsOpening);
      break;
    case GateOpen1: {
      const std::int32_t before = frameIndex;
      // Until AnimateOnce returns true, a clank sounds each time the step changes frameIndex, so
      // the sound follows the animation's frames.
      if (AnimateOnce()) {
        Clank(soundsOpening);
        SetAnimation(GateOpen);
      } else if (frameIndex != before) {
        Clank(soundsOpening);
      }
      break;
    }
    case GateOpen:
      // The gate stays open, one scroll step a frame, until ScrollRightStep returns true; only
      // GateLoud clanks while closing.
      if (g_World.ScrollRightStep()) {
        SetAnimation(GateClosing);
        Clank(loud);
      }
      break;
    case GateClosing: {
      const std::int32_t before = frameIndex;
      if (AnimateOnce()) {
        Clank(loud);
        SetAnimation(GateClosed);
        triggered = 0;
        g_World.SetState(StageState::Play);
      } else if (frameIndex != before) {
        Clank(loud);
      }
      break;
    }
    default:  // an animation the gate does not use: start from closed
      SetAnimation(GateClosed);
      break;
  }
}

// Takes effect in the first frame after the touch, then is gone.
void CEventObject::UpdatePickup() {
  CPlayer* player = g_World.player.get();
  if (player) {
    switch (kind) {
      case EventObjectKind::HealthLarge:
        // Health and energy are written to the player's pending fields, not added here; energy is
        // given only while weapon is not 0.
        player->pendingHp = 10;
        break;
      case EventObjectKind::HealthSmall:
        player->pendingHp = 2;
        break;
      case EventObjectKind::EnergyLarge:
        if (player->weapon != 0) player->pendingEnergy = 10;
        break;
      case EventObjectKind::EnergySmall:
        if (player->weapon != 0) player->pendingEnergy = 2;
        break;
      case EventObjectKind::ExtraLife:
        // Lives stop at game_rules::kMaxLives, but the pickup sound plays even when the cap holds.
        if (player->lives < game_rules::kMaxLives) ++player->lives;
        g_World.PlaySE(se::kPickup);
        break;
      default:  // stock items 1-3
        // Only kinds 21-23 reach here, so Stock2 (22) gives 22 - 21 + 1 = 2.
        player->AddStockItem(static_cast<std::int8_t>(kind - EventObjectKind::Stock1 + 1));
        g_World.PlaySE(se::kPickup);
        break;
    }
  }
  g_World.SetState(StageState::Play);
  Release();
}

// The player departs, the screen fades to black, the player is moved to the
// door's warp point and arrives as the screen fades back in.
void CEventObject::UpdateDoor() {
  CPlayer* player = g_World.player.get();
  if (!player) return;
  switch (animation) {
    case DoorIdle:
      player->SetAnimation(PlayerAnim::Depart);
      player->vx = player->vy = 0.0f;
      SetAnimation(DoorLeaving);
      break;
    case DoorLeaving:
      if (player->AnimateOnce()) {
        SetAnimation(DoorFadingOut);
        g_World.SetFlash(0, 0, 0, 0, 1);
      }
      break;
    case DoorFadingOut:
      // From 0, 16 steps reach 240; the next frame clamps to 255 and warps, and the check keeps
      // the uint8_t sum at or below 254.
      if (g_World.overlayAlpha < 240) {
        g_World.overlayAlpha = static_cast<std::uint8_t>(g_World.overlayAlpha + kFadeStep);
      } else {
        g_World.overlayAlpha = 255;
        if (g_World.stageMap) g_World.stageMap->Warp(&player->x, &player->y, WarpLink());
        player->SetAnimation(PlayerAnim::Arrive);
        g_World.PlaySE(se::kArrive);
        SetAnimation(DoorFadingIn);
      }
      break;
    case DoorFadingIn:
      // From 255, 16 steps leave 15 and the next frame sets 0, so the fade-in never wraps the
      // uint8_t.
      if (g_World.overlayAlpha > kFadeStep) {
        g_World.overlayAlpha = static_cast<std::uint8_t>(g_World.overlayAlpha - kFadeStep);
      } else {
        g_World.overlayAlpha = 0;
        SetAnimation(DoorArriving);
      }
      break;
    case DoorArriving:
      if (player->AnimateOnce()) {
        player->SetAnimation(PlayerAnim::Stand);
        triggered = 0;
        SetAnimation(DoorIdle);
        g_World.SetState(StageState::Play);
      }
      break;
    default:  // an animation the door does not use: back to idle
      SetAnimation(DoorIdle);
      break;
  }
}
