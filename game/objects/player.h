#pragma once
// The player: an actor (without a reference count) driven by the world's
// merged input, owning the two lists of its shots.
#include <cstdint>
#include <memory>

#include "game/objects/actor.h"
#include "game/objects/player_shot_list.h"

class CDropItemList;
class CEnemyBulletList;
class CEnemyList;
class CEventObjectList;
struct MergedInput;
struct Pattern;

class CPlayer : public CActor {
 public:
  static constexpr int kLiveShotCounters = 20;

  CPlayer() = default;
  ~CPlayer() = default;
  CPlayer(const CPlayer&) = delete;
  CPlayer& operator=(const CPlayer&) = delete;

  // Keeps the merged input and the player bank's patterns and creates the two
  // shot lists.
  void Init(MergedInput* mergedInput, Pattern* patterns);

  // --- player_contact.cpp: contact damage, pickups, event objects, pause menu ---
  void CheckDamage(CEnemyList* enemies, CEnemyBulletList* bullets);
  void CollectDropItems(CDropItemList* items);
  void TouchEventObjects(CEventObjectList* objects);
  // One frame of the pause menu (the world's Menu state).
  void UpdateMenu();

  MergedInput* input = nullptr;
  Pattern* patterns = nullptr;
  // Every shot, and the shots the player can stand on.
  std::unique_ptr<CPlayerShotList> shots;
  std::unique_ptr<CPlayerShotList> boardShots;
  std::uint8_t liveShots[kLiveShotCounters]{};
};
