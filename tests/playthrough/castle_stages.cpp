#include "tests/playthrough/castle_stages.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "game/objects/drop_item.h"

namespace playthrough {

// The castle routines drive the pilot from outside its fixture (Pilot is a
// friend of this struct), so that the per-stage tests and the whole-game run
// share them.
struct CastleRoute {
  using Done = std::function<bool()>;

  static std::string Where(Pilot& p) {
    char text[160];
    std::snprintf(text, sizeof text, "at %.1f,%.1f scene %d state %d screen %d,%d stage %d", p.Player().x, p.Player().y,
                  p.h_.SceneId(), g_World.stageState, p.Map().currentScreenX, p.Map().currentScreenY,
                  g_World.stageNumber);
    return text;
  }

  static bool Fail(Pilot& p, const char* what) {
    ADD_FAILURE() << what << " " << Where(p);
    return false;
  }

  static bool OnScreen(Pilot& p, int sx, int sy) {
    return p.InPlay() && p.Map().currentScreenX == sx && p.Map().currentScreenY == sy;
  }

  // The five screens every castle stage but the rush opens with, the gap in
  // their end wall and the ladder up into screen row 0.
  static bool PrologueAndClimb(Pilot& p) {
    if (!p.StepUntil([&] { return p.InPlay(); }, 2000)) return Fail(p, "no play after the drop-in");
    if (!p.WalkRight([&] { return p.Player().x >= 2400.0f && p.Map().currentScreenX == 4; }, 3000))
      return Fail(p, "the prologue was not crossed");
    if (!p.Climb(4 * 16 + 12, 300.0f, 1500)) return Fail(p, "the ladder into row 0 was not climbed");
    return true;
  }

  // Walks right until the gate ahead has let the player into screen (sx, sy).
  static bool ThroughGateTo(Pilot& p, int sx, int sy) {
    if (!p.WalkRight([&] { return p.Map().currentScreenX == sx && p.Map().currentScreenY == sy; }, 4000))
      return Fail(p, "the gate was not reached");
    if (!p.StepUntil([&] { return p.InPlay(); }, 600)) return Fail(p, "the gate did not close behind the player");
    return true;
  }

  // Fights the boss of `type`: once `begun` holds its hit points are set to
  // `hp`, and the player walks up to it and, facing it, fires in bursts
  // (jumping at it when it is high) until `over` holds.
  static bool Fight(Pilot& p, int type, std::int16_t hp, const Done& begun, const Done& over, int limit) {
    if (!p.StepUntil([&] { return p.FindEnemy(type) != nullptr && begun(); }, limit))
      return Fail(p, ("boss " + std::to_string(type) + " did not begin its fight").c_str());
    p.FindEnemy(type)->hp = hp;
    int frame = 0, jumpFrames = 0;
    const bool ok = p.StepUntil(
        [&] {
          if (over()) return true;
          p.h_.ReleaseAllInput();
          const CEnemy* boss = p.FindEnemy(type);
          if (!boss) return false;
          CPlayer& me = p.Player();
          const float dx = boss->x - me.x;
          // Close in (the second character's default weapon reaches only a
          // little way), then stand and turn to it.
          const bool farBelow = boss->y > me.y + 32.0f;  // the player stands on a level above it
          if ((std::abs(dx) > kReach && !farBelow) || (std::abs(dx) > 8.0f && (dx > 0.0f) != (me.direction > 0)))
            p.h_.HoldKey(dx > 0.0f ? kRight : kLeft);
          // A boss whose body is above the shots is shot at from a full jump,
          // again and again.
          const float shotY = me.y - kShotHeight;
          if (jumpFrames > 0) --jumpFrames;
          if (jumpFrames == 0 && me.vy == 0.0f && boss->y < shotY) jumpFrames = kFullJumpFrames;
          if (jumpFrames > kFullJumpFrames / 2) p.h_.HoldKey(kJump);
          // Fire in bursts, so every press makes a shot; every other frame
          // while the shots' line crosses the boss's body.
          const bool level = shotY >= boss->y - static_cast<float>(boss->height) - 8.0f && shotY <= boss->y + 8.0f;
          ++frame;
          if (level ? frame % 2 == 0 : frame % 8 < 4) p.h_.HoldKey(kFire);
          return false;
        },
        limit);
    p.h_.ReleaseAllInput();
    if (!ok) return Fail(p, ("boss " + std::to_string(type) + " did not fall").c_str());
    return true;
  }

  static const CDropItem* FindItem(int kind) {
    for (const CDropItem* d : g_World.dropItemList->objects)
      if (d->kind == kind) return d;
    return nullptr;
  }

  // Waits for the clear item `kind`, takes it and lets the clear sequence
  // leave the stage screen.
  static bool TakeClearItem(Pilot& p, int kind, int limit) {
    if (!p.StepUntil([&] { return FindItem(kind) != nullptr; }, limit))
      return Fail(p, ("clear item " + std::to_string(kind) + " was not dropped").c_str());
    if (!p.TakeItem(kind, 2000)) return Fail(p, "the clear item was not taken");
    if (!p.StepUntil([&] { return p.h_.SceneId() != SceneId::Stage; }, 1000))
      return Fail(p, "the clear sequence did not end");
    return true;
  }

  // A later boss's defeat flag: set once its defeat sequence has begun.
  static Done Beaten(Pilot& p, int type) {
    return [&p, type] {
      const CEnemy* boss = p.FindEnemy(type);
      return !boss || boss->state == 20;
    };
  }
  static Done GaugeOn(Pilot& p) {
    return [&p] { return g_World.display.gaugeHealth != nullptr && p.InPlay(); };
  }

  static bool Stage8(Pilot& p) {
    if (!PrologueAndClimb(p) || !ThroughGateTo(p, 6, 0)) return false;
    // Boss 110 has no gauge: its fight begins when its entrance gives the
    // input back, and it is beaten once its departure has begun.
    const auto fighting = [&] { return p.FindEnemy(110)->state == 10 && p.InPlay(); };
    const auto departing = [&] { return p.FindEnemy(110) == nullptr || p.FindEnemy(110)->state == 18; };
    if (!Fight(p, 110, 1, fighting, departing, 2000)) return false;
    if (!p.StepUntil([&] { return p.FindEnemy(110) == nullptr && g_World.eventObjectsEnabled && p.InPlay(); }, 2000))
      return Fail(p, "boss 110 did not leave");
    if (!ThroughGateTo(p, 7, 0) || !ThroughGateTo(p, 8, 0)) return false;
    if (!Fight(p, 111, 1, GaugeOn(p), Beaten(p, 111), 3000)) return false;
    return TakeClearItem(p, kClearItem, 2000);
  }

  static bool Stage9(Pilot& p) {
    if (!PrologueAndClimb(p) || !ThroughGateTo(p, 7, 0)) return false;
    if (!Fight(p, 112, 1, GaugeOn(p), Beaten(p, 112), 3000)) return false;
    return TakeClearItem(p, kClearItem, 2000);
  }

  // The door on the ledge of screen (5, 0) leads aside to boss 109: the
  // player is put on the floor beyond it.
  static bool Stage12(Pilot& p) {
    if (!PrologueAndClimb(p)) return false;
    if (!p.WalkRight([&] { return p.Map().currentScreenX == 5; }, 2000)) return Fail(p, "screen 5 not reached");
    p.Place(static_cast<float>((5 * 16 + 13) * 32 + 16), 11 * 32 - 1.0f);
    if (!ThroughGateTo(p, 7, 0)) return false;
    if (!Fight(p, 119, 1, GaugeOn(p), Beaten(p, 119), 3000)) return false;
    return TakeClearItem(p, kClearItem, 2000);
  }

  // Boss 120 turns into boss 121, which brings its own gauge.
  static bool Stage13(Pilot& p) {
    if (!PrologueAndClimb(p) || !ThroughGateTo(p, 7, 0)) return false;
    if (!Fight(p, 120, 1, GaugeOn(p), Beaten(p, 120), 3000)) return false;
    const auto ownGauge = [&] { return p.InPlay() && g_World.display.gaugeHealth == &p.FindEnemy(121)->hp; };
    if (!Fight(p, 121, 1, ownGauge, Beaten(p, 121), 3000)) return false;
    return TakeClearItem(p, kClearShortItem, 2000);
  }

  // Boss 122 keeps the gates shut until it has gone; boss 123 wakes when the
  // player comes near and its item ends the game.
  static bool Stage11(Pilot& p) {
    if (!PrologueAndClimb(p) || !ThroughGateTo(p, 6, 0)) return false;
    if (!Fight(p, 122, 1, GaugeOn(p), Beaten(p, 122), 3000)) return false;
    if (!p.StepUntil([&] { return p.FindEnemy(122) == nullptr && g_World.eventObjectsEnabled && p.InPlay(); }, 2000))
      return Fail(p, "boss 122 did not leave");
    if (!ThroughGateTo(p, 7, 0) || !ThroughGateTo(p, 8, 0)) return false;
    if (!p.WalkRight([&] { return p.FindEnemy(123) && p.FindEnemy(123)->phase > 0; }, 1000))
      return Fail(p, "boss 123 did not wake");
    if (!Fight(p, 123, 1, GaugeOn(p), Beaten(p, 123), 3000)) return false;
    return TakeClearItem(p, kClearNoWarpItem, 2000);
  }

  // The hub's doors 1-8 lead to the stage bosses' rooms; each room's door
  // 8 + n leads back beside door n, and after the eighth boss on to the
  // corridor before boss 124.
  static bool Stage10(Pilot& p) {
    if (!p.StepUntil([&] { return p.InPlay(); }, 2000)) return Fail(p, "no play after the drop-in");
    for (int n = 1; n <= 8; ++n) {
      PlaceOnDoor(p, 5 * n, kHubDoorRow);
      if (!p.StepUntil([&] { return OnScreen(p, n - 1, 3); }, 600)) return Fail(p, "door to a rush room");
      // Boss 106 ends its fight hovering above the arena's lower platform
      // level, out of reach from the floor: the player is put on that level.
      if (n == 6) p.Place(p.Map().currentScreenX * 512.0f + 6 * 32.0f, (kRoomRow + 8) * 32 - 1.0f);
      const auto gone = [&] { return p.FindEnemy(100 + n) == nullptr; };
      if (!Fight(p, 100 + n, 1, GaugeOn(p), gone, 4000)) return false;
      if (!p.StepUntil([&] { return g_World.eventObjectsEnabled && p.InPlay(); }, 600))
        return Fail(p, "the room's door stayed shut");
      if (g_World.warpLinks[n] != -1) return Fail(p, "the hub's door stayed open behind its boss");
      // Back to the hub, or after the eighth boss on to the corridor (4, 1).
      PlaceOnDoor(p, (n - 1) * 16 + 13, kRoomRow + kRushRoomFloor[n - 1] - 1);
      const auto back = [&] { return n < 8 ? p.InPlay() && p.Map().currentScreenY == 1 : OnScreen(p, 4, 1); };
      if (!p.StepUntil(back, 600)) return Fail(p, "the door back from a rush room");
      if (n < 8 && p.Map().currentScreenX > 2) return Fail(p, "the door led on before the eighth boss");
    }
    if (!ThroughGateTo(p, 5, 1)) return false;
    // The first form fights for the boss, asking for the gauge with more hit
    // points than its hand-over at 140: brought to one blow above that, then
    // the boss itself once it has taken over.
    const auto formAsked = [&] { return GaugeOn(p)() && g_World.display.gaugeMaximum > kHandOverHp; };
    if (!Fight(p, 245, kHandOverHp + 1, formAsked, Beaten(p, 245), 3000)) return false;
    const auto tookOver = [&] { return p.FindEnemy(124)->state == 10 && p.InPlay(); };
    if (!Fight(p, 124, 1, tookOver, Beaten(p, 124), 3000)) return false;
    return TakeClearItem(p, kClearItem, 2000);
  }

  static bool WholeCastle(Pilot& p) {
    using Routine = bool (*)(Pilot&);
    constexpr Routine kByStage[6] = {Stage8, Stage9, Stage10, Stage11, Stage12, Stage13};
    // Six legs: the map leads into the stage, whose clear leads to the next
    // map or, after the last, to the ending.
    for (int leg = 0; leg < 6; ++leg) {
      if (!p.StepUntil([&] { return p.h_.SceneId() == SceneId::Stage; }, 3000))
        return Fail(p, "the castle map did not lead into a stage");
      const int stage = g_World.stageNumber;
      if (stage < 8 || stage > 13) return Fail(p, "not a castle stage");
      if (!kByStage[stage - 8](p)) return false;
    }
    if (p.h_.SceneId() != SceneId::Ending) return Fail(p, "the last castle stage did not lead to the ending");
    // The ending never ends by itself: a while of it, then Esc.
    p.h_.Step(600);
    p.h_.PressKey(kEscape);
    if (!p.StepUntil([&] { return p.h_.SceneId() == SceneId::Title; }, 100))
      return Fail(p, "Esc did not leave the ending");
    return true;
  }

  // Puts the player on the door object of the tile (col, row), where its
  // touch test finds him.
  static void PlaceOnDoor(Pilot& p, int col, int row) {
    p.Place(static_cast<float>((col + 1) * 32), static_cast<float>(row * 32 + 31));
  }

  // The hub's doors stand on tile row 28 (screen row 1); rush room n fills
  // screen (n - 1, 3), from tile row 45, with its floor on the row of
  // kRushRoomFloor as the stage's arenas lay them out.
  static constexpr int kHubDoorRow = 15 + 13;
  static constexpr int kRoomRow = 3 * 15;
  static constexpr int kRushRoomFloor[8] = {14, 14, 14, 14, 14, 11, 14, 9};
  static constexpr std::int16_t kHandOverHp = 140;
  static constexpr float kReach = 40.0f;
  // Shots leave about this far above the player's feet; a full jump holds
  // the button for half of its frames.
  static constexpr float kShotHeight = 26.0f;
  static constexpr int kFullJumpFrames = 64;
  static constexpr int kEscape = 1;
  static constexpr int kClearItem = 10;
  static constexpr int kClearShortItem = 12;
  static constexpr int kClearNoWarpItem = 13;
};

bool PlayCastleStage8(Pilot& pilot) { return CastleRoute::Stage8(pilot); }
bool PlayCastleStage9(Pilot& pilot) { return CastleRoute::Stage9(pilot); }
bool PlayCastleStage10(Pilot& pilot) { return CastleRoute::Stage10(pilot); }
bool PlayCastleStage11(Pilot& pilot) { return CastleRoute::Stage11(pilot); }
bool PlayCastleStage12(Pilot& pilot) { return CastleRoute::Stage12(pilot); }
bool PlayCastleStage13(Pilot& pilot) { return CastleRoute::Stage13(pilot); }
bool PlayCastle(Pilot& pilot) { return CastleRoute::WholeCastle(pilot); }

}  // namespace playthrough
