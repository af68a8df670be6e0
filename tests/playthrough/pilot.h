#pragma once
// A scripted player for the play-through tests: the game started headless on
// the demo data, and stretches of input that walk, jump, climb and fire the
// way a player of the demo stages does. Between stretches a test may place
// the player or weaken a boss through harness calls of its own; the pilot
// keeps the player's health up and hits off him, so a long walk is not lost
// to a stray hit.
//
// The pilot is the fixture of the play-through tests; its abilities are
// public so that the routines that play whole stages (free functions taking
// a Pilot&) share them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/framework.h"
#include "game/app/scene_id.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/enemy.h"
#include "game/objects/enemy_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/stage/tile_query.h"
#include "game/world/game_rules.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"
#include "platform/input/headless_input.h"
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tests/support/run_log.h"

namespace playthrough {

// DirectInput codes of the default keyboard binding.
inline constexpr int kRight = 205;
inline constexpr int kLeft = 203;
inline constexpr int kUp = 200;
inline constexpr int kDown = 208;
inline constexpr int kJump = 44;  // Z, button 0
inline constexpr int kFire = 45;  // X, button 1

// Lines of `lines` that match `wanted` in this order (others may lie between).
inline bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    if (at < wanted.size() && line == wanted[at]) ++at;
  }
  return at == wanted.size();
}

class Pilot : public ::testing::Test {
 public:
  void TearDown() override { h_.Stop(); }

  // Starts the game in `stage` (through its intro for 0-7), or at the title
  // for -1, without drawing.
  void Start(int stage) {
    harness::StartOptions options;
    options.dataDir = demo_data::Folder();
    options.stage = stage;
    options.logPath = log_.Path();
    options.draw = false;
    frames_ = 0;
    ASSERT_TRUE(h_.Start(options));
  }

  CPlayer& Player() { return *g_World.player; }
  CStageMap& Map() { return *g_World.stageMap; }

  // One frame; unless `fair`, the player's health is kept full and hits do
  // not knock him off a ladder or into a pit. With a recorder attached, the
  // keys that change before the frame are written down as an input script.
  bool Step() {
    if (g_World.player && !fair_) {
      CPlayer& p = Player();
      p.hp[p.character] = game_rules::kFullHealth;
      p.invulnerable = 100;
    }
    ++frames_;
    if (script_) RecordKeys();
    return h_.Step();
  }

  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (!Step()) return false;
      if (done()) return true;
    }
    return false;
  }

  bool InPlay() { return h_.SceneId() == SceneId::Stage && g_World.stageState == StageState::Play; }

  // A solid tile at a pixel of the world, as the player's collision sees it.
  bool SolidAt(float x, float y) {
    return Map().TileKind(static_cast<int>(std::floor(x / 32.0f)), static_cast<int>(std::floor(y / 32.0f))) ==
           TileCollision::Solid;
  }

  // Walks in `dir` (+1 right, -1 left), firing, until `done`: jumps (a full
  // jump) when a wall stops it or when the floor ahead ends. Stops when the
  // state leaves Play for anything but a scroll, so a gate's or door's
  // sequence runs untouched.
  bool Walk(int dir, const std::function<bool()>& done, int limit) {
    h_.HoldKey(dir > 0 ? kRight : kLeft);
    h_.HoldKey(kFire);
    float lastX = Player().x, lastVy = 0.0f;
    int stuck = 0, jumpFrames = 0;
    bool ok = false;
    for (int i = 0; i < limit; ++i) {
      if (done()) {
        ok = true;
        break;
      }
      CPlayer& p = Player();
      const float ahead = static_cast<float>(dir);
      // Standing on a floor or on an enemy: no vertical speed two frames running.
      const bool grounded = p.vy == 0.0f && lastVy == 0.0f;
      lastVy = p.vy;
      stuck = (p.x - lastX) * ahead <= 0.1f ? stuck + 1 : 0;
      lastX = p.x;
      const bool edgeAhead =
          grounded && !SolidAt(p.x + 28.0f * ahead, p.y + 2.0f) && !SolidAt(p.x + 28.0f * ahead, p.y + 40.0f);
      if (jumpFrames == 0 && grounded && (stuck > 3 || edgeAhead)) {
        // A wall of tiles takes a full jump; an enemy in the way a short hop
        // onto it, so that the next jump starts from its top.
        const bool tileWall = SolidAt(p.x + 16.0f * ahead, p.y - 8.0f) || SolidAt(p.x + 16.0f * ahead, p.y - 40.0f);
        h_.HoldKey(kJump);
        jumpFrames = edgeAhead || tileWall ? 22 : 8;
      } else if (jumpFrames > 0 && --jumpFrames == 0) {
        h_.ReleaseKey(kJump);
      }
      if (!Step()) {
        ADD_FAILURE() << "the game ended at frame " << i;
        break;
      }
    }
    h_.ReleaseAllInput();
    return ok;
  }
  bool WalkRight(const std::function<bool()>& done, int limit) { return Walk(+1, done, limit); }
  bool WalkLeft(const std::function<bool()>& done, int limit) { return Walk(-1, done, limit); }

  // Walks (without jumping) until the player's x is within 3 pixels of `x`.
  bool WalkTo(float x, int limit) {
    const bool ok = StepUntil(
        [&] {
          h_.ReleaseAllInput();
          if (std::abs(Player().x - x) < 3.0f) return true;
          h_.HoldKey(Player().x < x ? kRight : kLeft);
          return false;
        },
        limit);
    h_.ReleaseAllInput();
    return ok;
  }

  // Walks (without jumping) to `x`, over the edge of a pit there, and falls
  // until standing on a floor below tile row `belowRow`.
  bool DropInto(float x, int belowRow, int limit) {
    if (!WalkTo(x, limit)) return false;
    float lastVy = -1.0f;
    return StepUntil(
        [&] {
          const bool landed = InPlay() && Player().vy == 0.0f && lastVy == 0.0f && Player().y > belowRow * 32.0f;
          lastVy = Player().vy;
          return landed;
        },
        limit);
  }

  // Gets onto the platform `platform` from beside it, by a full jump from
  // close by when its top is higher than the player's feet (again if he
  // misses), else by walking off the edge onto it; true once he stands on it.
  bool BoardPlatform(const CEnemy& platform, int limit) {
    int jumpFrames = 0;
    float lastVy = -1.0f;
    const bool ok = StepUntil(
        [&] {
          h_.ReleaseAllInput();
          const float dx = platform.x - Player().x;
          const float top = platform.y - static_cast<float>(platform.height);
          const bool standing = Player().vy == 0.0f && lastVy == 0.0f;
          lastVy = Player().vy;
          if (standing && std::abs(dx) < 12.0f && std::abs(Player().y - top) < 4.0f) return true;
          if (std::abs(dx) > 4.0f) h_.HoldKey(dx > 0.0f ? kRight : kLeft);
          if (standing && jumpFrames == 0 && top < Player().y - 8.0f && std::abs(dx) < 48.0f) jumpFrames = 20;
          if (jumpFrames > 0) {
            --jumpFrames;
            h_.HoldKey(kJump);
          }
          return false;
        },
        limit);
    h_.ReleaseAllInput();
    return ok;
  }

  // Climbs the ladder in stage column `col` from its foot until the player
  // stands above `topY`.
  bool Climb(int col, float topY, int limit) {
    const float ladderX = static_cast<float>(col * 32 + 16);
    if (!WalkTo(ladderX, limit)) return false;
    h_.HoldKey(kUp);  // the grab centres the player on the rungs
    const bool ok = StepUntil([&] { return InPlay() && Player().y < topY && Player().vy == 0.0f; }, limit);
    h_.ReleaseAllInput();
    return ok;
  }

  // Places the player at (x, y) with nothing moving him, as a teleport
  // between scripted stretches.
  void Place(float x, float y) {
    CPlayer& p = Player();
    p.x = x;
    p.y = y;
    p.vx = p.vy = 0.0f;
  }

  CEnemy* FindEnemy(int type) {
    for (CEnemy* e : g_World.enemyList->objects)
      if (e->type == type) return e;
    return nullptr;
  }

  // Fights the boss of `type` once its gauge is attached: its hit points are
  // lowered to `hp` (kept as they are for a negative `hp`) and the player
  // fires at it until it falls.
  bool BeatBoss(int type, std::int16_t hp, int limit) {
    if (!StepUntil([&] { return FindEnemy(type) && g_World.display.gaugeHealth != nullptr && InPlay(); }, limit))
      return false;
    if (hp >= 0) FindEnemy(type)->hp = hp;
    h_.HoldKey(kFire);
    int frame = 0, jumpFrames = 0;
    const bool ok = StepUntil(
        [&] {
          // Face the boss, and fire in bursts so that every press makes a shot.
          const CEnemy* boss = FindEnemy(type);
          if (!boss) return true;
          h_.ReleaseKey(kLeft);
          h_.ReleaseKey(kRight);
          if ((boss->x - Player().x) * static_cast<float>(Player().direction) < 0.0f)
            h_.PressKey(boss->x < Player().x ? kLeft : kRight);
          if (++frame % 8 == 0) h_.ReleaseKey(kFire);
          if (frame % 8 == 1) h_.HoldKey(kFire);
          // A boss above the player's shots is shot at from the top of a jump.
          if (jumpFrames > 0 && --jumpFrames == 0) h_.ReleaseKey(kJump);
          if (jumpFrames == 0 && Player().vy == 0.0f && boss->y < Player().y - 48.0f) {
            h_.HoldKey(kJump);
            jumpFrames = 22;
          }
          return false;
        },
        limit);
    h_.ReleaseAllInput();
    return ok;
  }

  // Walks to the first drop item of `kind` and picks it up; an item resting
  // on a ledge above is reached by a jump from just beyond the ledge's
  // nearer end.
  bool TakeItem(int kind, int limit) {
    int jumpFrames = 0, stuck = 0;
    float lastVy = 0.0f, lastX = Player().x;
    for (int i = 0; i < limit; ++i) {
      const CDropItem* item = nullptr;
      for (const CDropItem* d : g_World.dropItemList->objects)
        if (d->kind == kind) item = d;
      if (!item) {
        h_.ReleaseAllInput();
        return g_World.stageState >= StageState::Cleared && g_World.stageState <= StageState::ClearedNoWarp;
      }
      if (i == limit - 1) ADD_FAILURE() << "the item is still at " << item->x << "," << item->y;
      CPlayer& p = Player();
      const bool grounded = p.vy == 0.0f && lastVy == 0.0f;
      lastVy = p.vy;
      float targetX = item->x;
      bool jump = false;
      if (item->y < p.y - 16.0f) {
        const float ledgeTop = std::floor((item->y + 2.0f) / 32.0f) * 32.0f;
        const float side = p.x < item->x ? -32.0f : 32.0f;
        float edgeX = std::floor(item->x / 32.0f) * 32.0f + 16.0f;
        for (int n = 0; n < 16 && SolidAt(edgeX, ledgeTop + 16.0f); ++n) edgeX += side;
        if (p.y > ledgeTop + 1.0f) targetX = edgeX;  // still below the ledge: go round it
        jump = grounded && std::abs(p.x - edgeX) < 6.0f;
      }
      // A step in the way is jumped.
      const bool wantsToMove = std::abs(targetX - p.x) > 4.0f;
      stuck = wantsToMove && std::abs(p.x - lastX) < 0.1f ? stuck + 1 : 0;
      lastX = p.x;
      if (grounded && stuck > 3) jump = true;
      h_.ReleaseAllInput();
      if (targetX > p.x + 4.0f) h_.HoldKey(kRight);
      if (targetX < p.x - 4.0f) h_.HoldKey(kLeft);
      if (jump && jumpFrames == 0) jumpFrames = 22;
      if (jumpFrames > 0) {
        --jumpFrames;
        h_.HoldKey(kJump);
      }
      if (!Step()) break;
    }
    h_.ReleaseAllInput();
    return false;
  }

  // Presses button 0 now and then until the screen `scene` comes.
  bool PressUntil(int scene, int limit) {
    int frame = 0;
    return StepUntil(
        [&] {
          if (++frame % 30 == 0) h_.PressKey(kJump);
          return h_.SceneId() == scene;
        },
        limit);
  }

  // Where the player is, for failure messages.
  std::string Where() {
    std::string at = "scene " + std::to_string(h_.SceneId()) + " state " + std::to_string(g_World.stageState);
    if (g_World.player && g_World.stageMap)
      at += " at " + std::to_string(Player().x) + "," + std::to_string(Player().y) + " screen " +
            std::to_string(Map().currentScreenX) + "," + std::to_string(Map().currentScreenY);
    return at + " frame " + std::to_string(frames_);
  }

  // Reports a failed stretch of play with where it ended; false.
  bool Fail(const std::string& what) {
    ADD_FAILURE() << what << " failed " << Where();
    return false;
  }

  // Fair play: the player is left to his own health (no health kept full).
  void SetFair(bool fair) { fair_ = fair; }

  // From now on, every key change is written to `script` as an input-script
  // line ("<frame> down Right"), frames counted from 1 since Start.
  void RecordInto(std::string* script) { script_ = script; }

  harness::Harness h_;
  harness::RunLog log_;

 private:
  void RecordKeys() {
    static constexpr std::pair<int, const char*> kNames[] = {{kRight, "Right"}, {kLeft, "Left"}, {kUp, "Up"},
                                                             {kDown, "Down"},   {kJump, "Z"},    {kFire, "X"}};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      const bool down = plat::HeadlessKeyDown(kNames[i].first);
      if (down == recordedDown_[i]) continue;
      recordedDown_[i] = down;
      *script_ += std::to_string(frames_) + (down ? " down " : " up ") + kNames[i].second + "\n";
    }
  }

  int frames_ = 0;
  bool fair_ = false;
  std::string* script_ = nullptr;
  bool recordedDown_[6] = {};
};

}  // namespace playthrough
