#pragma once
// The one world object shared by every screen and every play object: input
// configuration and merged input, the player, the stage map, the object lists,
// the display, the sprite banks, the sound effects and all progress and stage
// state. This file declares it whole; its jobs live in separate files:
// world.cpp (construction), world_load.cpp (loading and release),
// world_stage.cpp (stage start and object clearing), world_config.cpp
// ("config.dat"), world_input.cpp (merged input), world_update.cpp (the stage
// states), world_draw.cpp (drawing and the shake), world_services.cpp (what
// play objects call).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/files/handle.h"
#include "engine/input/input_binding.h"
#include "engine/input/input_config.h"
#include "game/objects/hud.h"
#include "game/world/merged_input.h"
#include "game/world/sprite_bank.h"

class CPlayer;
class CStageMap;
class CEnemy;
class CEnemyList;
class CEnemyBulletList;
class CDropItemList;
class CEffectList;
class CEventObjectList;

class CWorld {
 public:
  static constexpr int kSoundEffects = 64;
  static constexpr int kEnemyBanks = 4;
  static constexpr int kStages = 8;
  static constexpr int kWarpLinks = 20;

  CWorld();
  // Frees nothing of what Load made: Release must have run. (The managers the
  // owned objects would call are already gone when the world is destroyed.)
  ~CWorld();
  CWorld(const CWorld&) = delete;
  CWorld& operator=(const CWorld&) = delete;

  // The device state all 2D drawing assumes.
  void SetRenderStates();
  // Loads what the game keeps for the whole run; the result is not used.
  bool Load();
  // Frees what Load made; safe without a Load and when called twice.
  void Release();

  // Prepares a stage for play.
  void StartStage(std::int32_t stage);
  // Empties the short-lived objects; event objects and the map stay.
  void ClearObjects();
  // The stage state machine's switch: state and its timer.
  void SetState(std::int32_t state);

  // --- world_input.cpp ---
  // Polls the devices, handles Alt+Enter and fills mergedInput from both
  // bindings. Every screen that reads input calls it once per frame.
  void PollInput();

  // --- world_update.cpp ---
  // One frame of play; returns the next SceneId (SceneId::Stage to stay).
  std::int32_t Update();
  // One frame of a scroll state each; true when the transition is over.
  bool ScrollLeftStep();
  bool ScrollRightStep();
  bool ScrollUpStep();
  bool ScrollDownStep();

  // --- world_draw.cpp ---
  void Draw();
  void UpdateShake();

  // --- world_services.cpp: what play objects and behaviours call ---
  void SpawnEffect(std::int32_t kind, float x, float y, std::int8_t direction);
  void SpawnEffectWithParam(std::int32_t kind, float x, float y, std::int8_t direction, float angle);
  void SpawnPlayerShot(std::int32_t kind, float x, float y, std::int8_t direction);
  void SpawnPlayerShotWithParam(std::int32_t kind, float x, float y, std::int8_t direction, float angle);
  // With a parent the new enemy (or bullet) is linked to it (CEnemy::SpawnChild, Shoot).
  void SpawnEnemy(std::int32_t set, std::int32_t index, float x, float y, std::int8_t direction,
                  CEnemy* parent = nullptr);
  // The same, drawn in the back pass.
  void SpawnEnemyBehind(std::int32_t set, std::int32_t index, float x, float y, std::int8_t direction, CEnemy* parent);
  void SpawnEnemyBullet(std::int32_t pattern, float x, float y, float speed, float angle, std::uint16_t damage,
                        std::uint16_t kind, CEnemy* parent = nullptr);
  // kind >= 0: that item, kept until taken; negative: a random pick that
  // lives 600 frames (most often nothing).
  void DropItem(std::int32_t kind, float x, float y);
  void AddEventObject(std::int32_t kind, float x, float y);
  // n counts restart points from 1.
  void SetRestartPoint(std::int32_t n);
  void SetInputEnabled(std::uint8_t enabled);
  void SetEventObjectsEnabled(std::uint8_t enabled);
  void SetWarpLink(std::int32_t index, std::int8_t value);
  void PlaySE(std::int32_t n);
  void PlayBGM(const char* path);
  void StopBGM();
  void SetFlash(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t depth);
  void SetShake(float amplitude);

  // "config.dat": read over both key maps and applied to both bindings; a
  // missing file changes nothing.
  void LoadConfig();
  // Writes both key maps; false when the file could not be written (the old
  // file then stays as it was).
  bool SaveConfig();
  // Where "config.dat" is read and saved: fixed when the world loads, in the
  // folder the game was started from.
  const std::string& ConfigPath() const { return configPath_; }

  CInputBinding keyboardBinding;
  CInputBinding joystickBinding;
  InputConfig keyboardConfig{};
  InputConfig joystickConfig{};
  MergedInput mergedInput;

  std::unique_ptr<CPlayer> player;
  std::unique_ptr<CStageMap> stageMap;
  std::unique_ptr<CEnemyList> enemyList;
  std::unique_ptr<CEnemyBulletList> enemyBulletList;
  std::unique_ptr<CDropItemList> dropItemList;
  std::unique_ptr<CEffectList> effectList;
  std::unique_ptr<CEventObjectList> eventObjectList;
  CHud display;

  CSpriteBank playerBank;               // "data/player": the player, its items, pickups and drop items
  CSpriteBank shotBank;                 // "data/bullet": player shots
  CSpriteBank enemyBanks[kEnemyBanks];  // "data/enemy/enemy%04d"
  CSpriteBank effectBank;               // "data/effect"
  CSpriteBank eventBank;                // "data/enemy/event0000": gates and doors
  CSpriteBank enemyBulletBank;          // "data/enemy/bullet0000"
  Handle soundEffects[kSoundEffects];

  std::int32_t stageState = 0;
  std::int32_t stageNumber = -1;  // -1 none, 0-7 stages, 8-13 castle, 15 the ending's map
  std::uint8_t allClear = 0;
  std::uint8_t clearedStages[kStages] = {};
  std::uint8_t retryBanner = 0;
  std::int32_t stageStateTimer = 0;
  std::int32_t playTimer = 0;
  // 64-byte blocks zeroed as a whole; the behaviours use the first word.
  std::uint32_t bossBeaten[16] = {};
  std::uint32_t bossRushCount[16] = {};
  std::int32_t freezeTimer = 0;
  std::uint8_t overlayDepth = 0;
  std::uint8_t overlayAlpha = 0;
  std::uint8_t overlayRed = 0;
  std::uint8_t overlayGreen = 0;
  std::uint8_t overlayBlue = 0;
  std::uint8_t inputEnabled = 0;
  std::uint8_t eventObjectsEnabled = 0;
  std::int8_t warpLinks[kWarpLinks] = {};
  float shakeX = 0.0f;
  float shakeY = 0.0f;
  float shakeAmplitude = 0.0f;
  float shakePhase = 0.0f;
  std::uint8_t showPassword = 0;
  std::uint8_t cameFromItemGet = 0;

 private:
  // One frame of each stage state (world_update.cpp).
  std::int32_t UpdateEntry();
  std::int32_t UpdatePlay();
  std::int32_t UpdateRefillHealth();
  std::int32_t UpdateRefillWeapon();
  std::int32_t UpdateDying();
  std::int32_t UpdateCleared();
  std::int32_t LeaveClearedStage();
  // Every list pass without collisions, as the dying and clear states run them.
  void RunObjectsWithoutCollisions();
  void DrawOverlay(std::uint8_t depth);

  // Alt+Enter was down at the last poll: full screen switches once per press.
  bool fullscreenChordHeld_ = false;
  std::string configPath_;
  bool loaded_ = false;
};

extern CWorld g_World;
