#pragma once
// The player: an actor (without a reference count) driven by the world's
// merged input, owning the two lists of its shots. It lives for the whole run,
// so lives, health, weapons and stock items live here too.
#include <cstdint>
#include <memory>

#include "game/objects/actor.h"
#include "game/objects/player_shot_list.h"
#include "game/world/game_rules.h"

class CDropItemList;
class CEnemyBulletList;
class CEnemyList;
class CEventObjectList;
struct MergedInput;
struct Pattern;

// Animation numbers of the player bank's forms; the movement state is the
// current animation. 7-13 are the shooting forms of 0-6 and only drawn.
namespace PlayerAnim {
enum : std::int16_t {
  Stand = 0,
  WalkStart = 1,
  Walk = 2,
  Air = 3,
  Land = 4,
  Climb = 5,
  ClimbTop = 6,
  ShootingOffset = 7,
  Hurt = 14,
  Travel = 15,
  Arrive = 16,
  Death = 17,
  TitleStand = 18,
  TitleTakeOff = 19,
  Depart = 20,
};
}  // namespace PlayerAnim

// What a stock slot holds.
namespace StockItem {
enum : std::uint8_t {
  Empty = 0,
  HealOne = 1,        // one character's health to full
  RefillWeapons = 2,  // every weapon energy to full
  RefillAll = 3,      // both healths and every energy
};
}  // namespace StockItem

// The pause menu's state (CPlayer::menuState).
namespace PlayerMenuState {
enum : std::uint8_t {
  Browse = 0,
  ChooseHealTarget = 1,
  Healing = 11,
  RefillingWeapons = 12,
  RefillingAll = 13,
};
}  // namespace PlayerMenuState

class CPlayer : public CActor {
 public:
  static constexpr int kLiveShotCounters = 20;
  static constexpr int kStockSlots = 4;
  static constexpr int kWeapons = 10;

  CPlayer() = default;
  ~CPlayer() = default;
  CPlayer(const CPlayer&) = delete;
  CPlayer& operator=(const CPlayer&) = delete;

  // Keeps the merged input and the player bank's patterns, creates the two
  // shot lists, takes the size of the first form, empties the stock and
  // starts a new game (Reset 0).
  void Init(MergedInput* mergedInput, Pattern* patterns);

  // --- player_reset.cpp ---
  // Modes fall through: 0 new game, 1 continue, 2 refill energies, 3 refill
  // health (restart after death); then the per-stage character rules.
  void Reset(std::int32_t mode);
  // Character and weapon; picks the form's pattern (animation and size kept).
  void SelectWeapon(std::int8_t character, std::int32_t weapon);
  // One life less; false (game over) when none was left, else back to the
  // current restart point with full health.
  bool Respawn();
  // True once the player has died this frame: no health left or fallen out.
  bool CheckDeath();

  // --- player_move.cpp ---
  // Adds the velocity and this frame's push; the push is used up.
  void Move();
  // One frame of control and movement.
  void Update();

  // --- player_draw.cpp ---
  void Draw(float cameraX, float cameraY);
  void DrawShots(float cameraX, float cameraY);

  // --- player_collide.cpp: the collision tests of the update ---
  bool BlockHorizontal();
  bool BlockCeiling();
  std::int8_t Land();
  bool IsOnSlippery();

  // --- player_fire.cpp ---
  // Turns the fire button into the shots of the current character and
  // weapon; while time stands still it also scatters the time-stop effect.
  void Fire();

  // --- player_contact.cpp: contact damage, pickups, event objects, pause menu ---
  void CheckDamage(CEnemyList* enemies, CEnemyBulletList* bullets);
  void CollectDropItems(CDropItemList* items);
  void TouchEventObjects(CEventObjectList* objects);
  // Puts stock item 1-3 into the first empty slot (the stock pickups).
  void AddStockItem(std::int8_t kind);

  // --- player_menu.cpp ---
  // One frame of the pause menu (the world's Menu state).
  void UpdateMenu();
  // Cursor moves by this frame's presses: both characters allowed, only
  // character 0, only character 1.
  void MoveMenuCursor();
  void MoveMenuCursorFirst();
  void MoveMenuCursorSecond();

  MergedInput* input = nullptr;
  Pattern* patterns = nullptr;
  // Every shot, and the shots the player can stand on.
  std::unique_ptr<CPlayerShotList> shots;
  std::unique_ptr<CPlayerShotList> boardShots;
  float pushX = 0.0f;
  float pushY = 0.0f;
  std::int32_t cooldown = 0;
  std::int32_t shootPose = 0;
  std::int8_t character = 0;
  std::int32_t hp[2] = {game_rules::kFullHealth, game_rules::kFullHealth};
  std::int32_t lives = 2;
  std::int32_t patternIndex = 0;
  std::uint8_t allowedCharacters = 3;
  std::uint8_t stock[kStockSlots] = {};
  std::int8_t weaponOwner[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  std::int8_t specialOwned[2] = {-1, -1};
  std::int32_t energy[kWeapons] = {};
  std::uint8_t liveShots[kLiveShotCounters]{};
  std::int32_t invulnerable = 0;
  std::uint8_t menuColumn = 0;
  std::uint8_t menuSavedColumn = 0;
  std::uint8_t menuRow = 0;
  std::uint8_t healTarget = 0;
  std::uint8_t menuState = 0;
  std::int8_t weapon = 0;
  std::uint8_t pendingHp = 0;
  std::uint8_t pendingEnergy = 0;
  std::int32_t stepTimer = 0;

 private:
  // One state step of Update for the current animation.
  void StepStanding();
  void StepWalking();
  void StepAir();
  void StepClimbing();
  void StepHurt();
  // Stand and Walk: true when the player took hold of a ladder.
  bool TryGrabLadder();
  void CentreOnColumn();
  // Moves at `speed` towards a held direction and faces it; with no direction
  // held the player stops. False when no direction is held.
  bool SteerAt(float speed);
  bool JumpPressed() const;
};
