#pragma once
// A scripted player for the play-through tests: the game started headless on
// the demo data, and stretches of input that walk, jump, climb and fire the
// way a player of the demo stages does. Between stretches a test may place
// the player or weaken a boss through harness calls of its own; the pilot
// keeps the player's health up and hits off him, so a long walk is not lost
// to a stray hit.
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
#include "tests/support/demo_data.h"
#include "tests/support/harness.h"
#include "tests/support/run_log.h"

namespace playthrough {

// DirectInput codes of the default keyboard binding.
inline constexpr int kRight = 205;
inline constexpr int kLeft = 203;
inline constexpr int kUp = 200;
inline constexpr int kJump = 44;  // Z, button 0
inline constexpr int kFire = 45;  // X, button 1

class Pilot : public ::testing::Test {
 protected:
  void TearDown() override { h_.Stop(); }

  void Start(int stage) {
    harness::StartOptions options;
    options.dataDir = demo_data::Folder();
    options.stage = stage;
    options.logPath = log_.Path();
    options.draw = false;
    ASSERT_TRUE(h_.Start(options));
  }

  CPlayer& Player() { return *g_World.player; }
  CStageMap& Map() { return *g_World.stageMap; }

  // One frame; the player's health is kept full and hits do not knock him
  // off a ladder or into a pit.
  bool Step() {
    if (g_World.player) {
      CPlayer& p = Player();
      p.hp[p.character] = game_rules::kFullHealth;
      p.invulnerable = 100;
    }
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
    return Map().TileKind(static_cast<int>(x) / 32, static_cast<int>(y) / 32) == TileCollision::Solid;
  }

  // Walks right, firing, until `done`: jumps (a full jump) when a wall stops
  // it or when the floor ahead ends. Stops when the state leaves Play for
  // anything but a scroll, so a gate's or door's sequence runs untouched.
  bool WalkRight(const std::function<bool()>& done, int limit) {
    h_.HoldKey(kRight);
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
      // Standing on a floor or on an enemy: no vertical speed two frames running.
      const bool grounded = p.vy == 0.0f && lastVy == 0.0f;
      lastVy = p.vy;
      stuck = p.x <= lastX + 0.1f ? stuck + 1 : 0;
      lastX = p.x;
      const bool edgeAhead = grounded && !SolidAt(p.x + 28.0f, p.y + 2.0f) && !SolidAt(p.x + 28.0f, p.y + 40.0f);
      if (jumpFrames == 0 && grounded && (stuck > 3 || edgeAhead)) {
        // A wall of tiles takes a full jump; an enemy in the way a short hop
        // onto it, so that the next jump starts from its top.
        const bool tileWall = SolidAt(p.x + 16.0f, p.y - 8.0f) || SolidAt(p.x + 16.0f, p.y - 40.0f);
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

  // Climbs the ladder in stage column `col` from its foot until the player
  // stands above `topY`.
  bool Climb(int col, float topY, int limit) {
    const float ladderX = static_cast<float>(col * 32 + 16);
    if (!StepUntil(
            [&] {
              h_.ReleaseAllInput();
              h_.HoldKey(Player().x < ladderX ? kRight : kLeft);
              return std::abs(Player().x - ladderX) < 3.0f;
            },
            limit))
      return false;
    h_.ReleaseAllInput();
    Player().x = ladderX;  // line up with the rungs
    h_.HoldKey(kUp);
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
  // lowered to `hp` and the player fires at it until it falls.
  bool BeatBoss(int type, std::int16_t hp, int limit) {
    if (!StepUntil([&] { return FindEnemy(type) && g_World.display.gaugeHealth != nullptr && InPlay(); }, limit))
      return false;
    FindEnemy(type)->hp = hp;
    h_.HoldKey(kFire);
    int frame = 0;
    const bool ok = StepUntil(
        [&] {
          // Fire in bursts, so every press makes a shot.
          if (++frame % 8 == 0) h_.ReleaseKey(kFire);
          if (frame % 8 == 1) h_.HoldKey(kFire);
          return FindEnemy(type) == nullptr;
        },
        limit);
    h_.ReleaseAllInput();
    return ok;
  }

  // Walks to the first drop item of `kind` and picks it up.
  bool TakeItem(int kind, int limit) {
    for (int i = 0; i < limit; ++i) {
      const CDropItem* item = nullptr;
      for (const CDropItem* d : g_World.dropItemList->objects)
        if (d->kind == kind) item = d;
      if (!item) return g_World.stageState >= StageState::Cleared && g_World.stageState <= StageState::ClearedNoWarp;
      h_.ReleaseAllInput();
      if (item->x > Player().x + 4.0f) h_.HoldKey(kRight);
      if (item->x < Player().x - 4.0f) h_.HoldKey(kLeft);
      if (!Step()) return false;
    }
    return false;
  }

  harness::Harness h_;
  harness::RunLog log_;

  // The castle stages' routines (castle_stages.cpp) drive the pilot from
  // outside the fixture.
  friend struct CastleRoute;
};

}  // namespace playthrough
