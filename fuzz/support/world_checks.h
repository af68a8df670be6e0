#pragma once
// What must hold after every frame of play, whatever the stage, the enemies
// and the buttons: every position, speed and angle finite; every list within
// its budget and the player's gauges within their capacities; nothing left
// far outside the stage for good but what the game keeps on purpose; every
// boss defeat over within its frames, with the player's input given back. A
// broken rule aborts with a message (on standard output too: the fuzzing
// engine closes the target's stderr).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>

#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/game_rules.h"
#include "game/world/pattern.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"

namespace fuzz {

[[noreturn]] inline void Fail(int frame, const std::string& what) {
  std::printf("world: frame %d: %s\n", frame, what.c_str());
  std::fflush(stdout);
  std::fprintf(stderr, "world: frame %d: %s\n", frame, what.c_str());
  std::abort();
}

// Far more objects than any fight makes: a list past this grows without end.
inline constexpr std::size_t kListBudget = 2048;
// How far outside the stage's screens an object counts as gone for good, and
// through how many passes of its list in a row it may stay there.
inline constexpr float kOutsideMargin = 512.0f;
inline constexpr int kOutsideFrames = 300;

// Frames (the boss's updates) from the first frame with its hit points gone
// to its release, with room to spare over each boss's stated sequence; 0 for
// a type that is no boss.
inline int DefeatFrames(int type) {
  if (type >= 101 && type <= 109) return 2;  // released in the frame of the defeat
  switch (type) {
    case 110:
      return 1500;  // from its landing: calls the craft, boards it, 248 frames
    case 111:
    case 112:
    case 119:
    case 124:
      return 800;  // 91 still, the white up (255) and down (128), 60
    case 120:
      return 200;  // turns into boss 121 at 61
    case 121:
      return 800;
    case 122:
      return 1500;  // 180, drifts out of the view, 120, the white, 60
    case 123:
      return 1200;  // 420, the white up (255), 210
    default:
      return 0;
  }
}

// Whether a boss's defeat has begun: the stage bosses are released in the
// update that finds their hit points gone; boss 110 marks its departure in
// work3; the castle bosses run their sequence in state 20 (boss 124's hit
// points belong to its first form until it takes over, so they say nothing).
// Boss 110's departure goes on only once it lands from its knock-back (step
// 0, in phase): a stage that gives it no floor (a pit to the bottom, or the
// boss inside a wall, where a floor does not stop it) lets it fall for good,
// as a stage boss falls in its entrance, holding the input while it lives.
// Its sequence is timed from the landing.
inline bool DefeatStarted(const CEnemy& e) {
  if (e.type >= 101 && e.type <= 109) return e.hp < 1;
  if (e.type == 110) return e.work3 != 0 && e.phase != 0;
  return DefeatFrames(e.type) > 0 && e.state == 20;
}

// Objects the game keeps wherever they are, on purpose: an item dropped to
// stay until it is taken, and an enemy whose pattern is never culled (the
// bosses and the objects of their fights, which leave the view and come
// back). One that falls out of a stage with no floor below it stays in its
// list for good, as the game means it to; the list budget bounds how many
// there can be, so "stays far outside" spares them.
inline bool KeptAnywhere(const CDropItem& item) { return item.lifetime < 0; }
inline bool KeptAnywhere(const CEnemy& e) { return e.pattern && (e.pattern->flags & kPatternNeverCulled) != 0; }
template <typename T>
bool KeptAnywhere(const T&) {
  return false;
}

// The object lists of the world, as bits of the set a frame's update ran.
namespace lists {
inline constexpr unsigned kEnemies = 1u << 0;
inline constexpr unsigned kEnemyBullets = 1u << 1;
inline constexpr unsigned kEventObjects = 1u << 2;
inline constexpr unsigned kPlayerShots = 1u << 3;  // the shots and the board shots
inline constexpr unsigned kDropItems = 1u << 4;
inline constexpr unsigned kEffects = 1u << 5;
inline constexpr unsigned kAll = (1u << 6) - 1;
}  // namespace lists

// The world as a frame's update found it: with the world as the update left
// it, it tells which lists the update ran (ListsRun).
struct FrameStart {
  std::int32_t state;
  std::int32_t stateTimer;
  std::int32_t freezeTimer;
  static FrameStart Now() { return {g_World.stageState, g_World.stageStateTimer, g_World.freezeTimer}; }
};

// The lists the world's update ran in the frame that began at `start`. Only
// its own list's pass moves an object or culls it: the rest of the time the
// world holds it where it is, for as long as the player keeps the game
// paused, so those frames say nothing about whether it is gone for good.
// - Play runs every list, unless it opens the pause menu, which ends the
//   frame at once. While the time stop runs it skips the enemies, their
//   bullets and the event objects (tested before the player's update) and
//   the player's shots (tested after it: the player's update starts the time
//   stop and counts it down).
// - Dying runs every list, and so does a clear in its play phase (timer 1 to
//   300, 120 for the short clear).
// - The door transit runs the event objects only.
// - The drop-in, the scrolls, the refills, the pause menu and the boss
//   gauge's fill run none.
inline unsigned ListsRun(const FrameStart& start) {
  switch (start.state) {
    case StageState::Play: {
      if (g_World.stageState == StageState::Menu) return 0;
      unsigned ran = lists::kDropItems | lists::kEffects;
      if (start.freezeTimer == 0) ran |= lists::kEnemies | lists::kEnemyBullets | lists::kEventObjects;
      if (g_World.freezeTimer == 0) ran |= lists::kPlayerShots;
      return ran;
    }
    case StageState::Dying:
      return lists::kAll;
    case StageState::Cleared:
    case StageState::ClearedShort:
    case StageState::ClearedNoWarp: {
      const std::int32_t playPhaseEnd = start.state == StageState::ClearedShort ? 120 : 300;
      return start.stateTimer > 0 && start.stateTimer <= playPhaseEnd ? lists::kAll : 0;
    }
    case StageState::DoorTransit:
      return lists::kEventObjects;
    default:
      return 0;
  }
}

// Enemies that may hold the player's input off while they live.
inline bool HoldsInputWhileAlive(const CEnemy& e) {
  return (e.type >= 100 && e.type < 200) || e.type == 237 || e.type == 245 || e.holdsInput != 0;
}

class WorldChecks {
 public:
  WorldChecks(float left, float top, float right, float bottom)
      : left_(left - kOutsideMargin),
        top_(top - kOutsideMargin),
        right_(right + kOutsideMargin),
        bottom_(bottom + kOutsideMargin) {}

  // True while a boss is in its defeat sequence.
  bool DefeatRunning() const { return !defeats_.empty(); }

  // `listsRun`: the lists the frame's update ran (ListsRun).
  void AfterFrame(int frame, unsigned listsRun) {
    frame_ = frame;
    listsRun_ = listsRun;
    CheckWorld();
    CheckPlayer(*g_World.player);
    CheckList("enemy", lists::kEnemies, *g_World.enemyList, [&](const CEnemy& e) { CheckEnemy(e); });
    CheckList("enemy bullet", lists::kEnemyBullets, *g_World.enemyBulletList, [&](const CEnemyBullet& b) {
      Finite(b.float0, "enemy bullet float0");
      Finite(b.float1, "enemy bullet float1");
      Finite(b.float2, "enemy bullet float2");
      Finite(b.float3, "enemy bullet float3");
    });
    CheckList("player shot", lists::kPlayerShots, *g_World.player->shots,
              [&](const CPlayerShot& s) { Finite(s.float1, "shot float1"); });
    CheckList("board shot", lists::kPlayerShots, *g_World.player->boardShots, [](const CPlayerShot&) {});
    CheckList("effect", lists::kEffects, *g_World.effectList, [](const CEffect&) {});
    CheckList("drop item", lists::kDropItems, *g_World.dropItemList, [](const CDropItem&) {});
    CheckList("event object", lists::kEventObjects, *g_World.eventObjectList, [](const CEventObject&) {});
    CheckDefeats();
    ForgetGone();
  }

  // At the end of a run still in play: with nothing alive that may take the
  // input away, the player has it.
  void AtEnd(int frame) {
    frame_ = frame;
    if (g_World.stageState != StageState::Play || g_World.inputEnabled) return;
    for (const CEnemy* e : g_World.enemyList->objects) {
      if (HoldsInputWhileAlive(*e)) return;
    }
    Fail(frame_, "the input is off in play with no boss or lift alive to give it back");
  }

 private:
  struct Defeat {
    int type;
    std::int32_t startAge;
  };

  void Finite(float v, const char* what) {
    if (!std::isfinite(v)) Fail(frame_, std::string(what) + " is not finite");
  }

  // What a message calls an object: its list and, for an enemy, its type.
  // Put into words only when a check fails.
  struct Name {
    const char* list;
    int type = -1;
    std::string Text() const { return type < 0 ? list : std::string(list) + " " + std::to_string(type); }
  };

  void CheckActor(const CActor& a, const Name& what) {
    const float values[] = {a.x, a.y, a.vx, a.vy, a.angle, a.scale, a.pivotX, a.pivotY};
    const char* names[] = {"x", "y", "vx", "vy", "angle", "scale", "pivotX", "pivotY"};
    for (std::size_t i = 0; i < std::size(values); ++i) {
      if (!std::isfinite(values[i])) Fail(frame_, what.Text() + " " + names[i] + " is not finite");
    }
  }

  void CheckWorld() {
    const CStageMap& map = *g_World.stageMap;
    Finite(map.viewX, "the view's x");
    Finite(map.viewY, "the view's y");
    Finite(map.scrollX, "the scroll's x");
    Finite(map.scrollY, "the scroll's y");
    Finite(g_World.shakeX, "the shake's x");
    Finite(g_World.shakeY, "the shake's y");
    Finite(g_World.shakeAmplitude, "the shake's amplitude");
    Finite(g_World.shakePhase, "the shake's phase");
  }

  void CheckPlayer(const CPlayer& p) {
    CheckActor(p, Name{"the player"});
    Finite(p.pushX, "the player's push x");
    Finite(p.pushY, "the player's push y");
    for (int c = 0; c < 2; ++c) {
      if (p.hp[c] > game_rules::kFullHealth) Fail(frame_, "health " + std::to_string(p.hp[c]) + " above full");
    }
    for (std::int32_t e : p.energy) {
      if (e > game_rules::kFullEnergy) Fail(frame_, "weapon energy " + std::to_string(e) + " above full");
    }
    if (p.lives > game_rules::kMaxLives) Fail(frame_, "lives " + std::to_string(p.lives) + " above the most");
    for (std::uint8_t slot : p.stock) {
      if (slot > StockItem::RefillAll) Fail(frame_, "stock slot holds " + std::to_string(slot));
    }
  }

  void CheckEnemy(const CEnemy& e) {
    const float values[] = {e.aimAngle, e.homeX,      e.homeY,      e.home2X,
                            e.home2Y,   e.savedAngle, e.childParam, e.childParam2};
    for (float v : values) {
      if (!std::isfinite(v)) Fail(frame_, "enemy " + std::to_string(e.type) + " has a field that is not finite");
    }
    if (e.children.size() > g_World.enemyList->Count()) Fail(frame_, "enemy with more children than enemies");
    if (e.bullets.size() > g_World.enemyBulletList->Count()) Fail(frame_, "enemy with more bullets than bullets");
  }

  template <typename List, typename Extra>
  void CheckList(const char* name, unsigned listBit, List& list, Extra extra) {
    const bool ran = (listsRun_ & listBit) != 0;
    if (list.Count() > kListBudget) {
      Fail(frame_, std::string(name) + " list holds " + std::to_string(list.Count()) + " objects");
    }
    for (const auto* object : list.objects) {
      Name what{name};
      if constexpr (requires { object->type; }) what.type = object->type;
      CheckActor(*object, what);
      extra(*object);
      if (KeptAnywhere(*object)) {
        outside_.erase(object);
      } else {
        CheckOutside(object, *object, what, ran);
      }
      seen_[object] = frame_;
    }
  }

  // An object far outside the stage's screens is counted in each frame its
  // list ran; one that stays there through that many passes is never coming
  // back and never leaves the list.
  void CheckOutside(const void* key, const CActor& a, const Name& what, bool ran) {
    const bool outside = a.x < left_ || a.x > right_ || a.y < top_ || a.y > bottom_;
    if (!outside) {
      outside_.erase(key);
      return;
    }
    if (ran && ++outside_[key] > kOutsideFrames) {
      Fail(frame_, what.Text() + " stays far outside the stage at (" + std::to_string(a.x) + ", " +
                       std::to_string(a.y) + ") through " + std::to_string(kOutsideFrames) + " passes of its list");
    }
  }

  void CheckDefeats() {
    // Bosses whose defeat started and that are gone: their sequence is over.
    for (auto it = defeats_.begin(); it != defeats_.end();) {
      const CEnemy* alive = nullptr;
      for (const CEnemy* e : g_World.enemyList->objects) {
        if (e == it->first && e->type == it->second.type) alive = e;
      }
      if (alive) {
        const int frames = alive->age - it->second.startAge;
        if (frames > DefeatFrames(alive->type)) {
          Fail(frame_, "boss " + std::to_string(alive->type) + " is still in its defeat " + std::to_string(frames) +
                           " frames after it started");
        }
        ++it;
        continue;
      }
      const int type = it->second.type;
      it = defeats_.erase(it);
      if (defeats_.empty()) InputBackAfter(type);
    }
    for (const CEnemy* e : g_World.enemyList->objects) {
      if (DefeatStarted(*e) && !defeats_.count(e)) defeats_[e] = Defeat{e->type, e->age};
    }
  }

  // Once a boss's sequence is over, the input is back unless something else
  // alive may hold it or the world has moved on to a clear or a death.
  void InputBackAfter(int type) {
    if (g_World.inputEnabled || g_World.stageState != StageState::Play) return;
    for (const CEnemy* e : g_World.enemyList->objects) {
      if (HoldsInputWhileAlive(*e)) return;
    }
    Fail(frame_, "boss " + std::to_string(type) + " ended its defeat with the input still off");
  }

  void ForgetGone() {
    for (auto it = seen_.begin(); it != seen_.end();) {
      if (it->second != frame_) {
        outside_.erase(it->first);
        it = seen_.erase(it);
      } else {
        ++it;
      }
    }
  }

  float left_, top_, right_, bottom_;
  int frame_ = 0;
  unsigned listsRun_ = 0;
  std::unordered_map<const void*, int> outside_;
  std::unordered_map<const void*, int> seen_;
  std::map<const CEnemy*, Defeat> defeats_;
};

}  // namespace fuzz
