// The demo game's stages, each a short description in the stage kit's terms.
//
// Every stage but the boss rush opens with the same five screens (the
// prologue: a walk over ice, a pit, a ladder up to a door and a warp back
// down), then climbs into screen row 0, where its own screens lead to a gate
// and the boss room behind it. The ordinary enemies are spread so that each
// type stands somewhere a player meets it; the children that others release
// (leapers, puffs, sparks, drops, hatchlings, falling pieces, remains, the
// second forms) appear through their parents.
#include <initializer_list>

#include "tools/mkdata/stage_kit.h"
#include "tools/mkdata/stages.h"

namespace mkdata {
namespace {

using Pen = StageKit::Pen;

struct Placed {
  int col, row, type;  // local tile of the enemy's feet
};

void Place(Pen pen, std::initializer_list<Placed> enemies) {
  for (const Placed& e : enemies) pen.Enemy(e.col, e.row, e.type);
}

// --- The prologue: screens (0, 1) to (3, 1) and (2, 0) ---

void Prologue(StageKit& k) {
  // Area 0, screen (0, 1): the start, with the left wall, a pillar and bushes
  // (clear of the restart point at column 3, which they would hide).
  k.Screen(0, 1, 0);
  k.On(0, 1).Ground(0, 15, 14).Wall(0, 0, 13).Wall(9, 12, 13).Backdrop(2, 7, 9, 13, kBackBricks).Bushes(6, 7, 13);

  // Area 0, screen (1, 1): ice on the left, a platform with a pickup above it.
  k.Screen(1, 1, 0);
  k.On(1, 1).Ground(0, 7, 14, kIce).Ground(8, 15, 14).Blocks(6, 10, 10).Object(8, 9, kHealthLarge).Enemy(13, 13, 7);

  // Area 0, screen (2, 1): a pit to jump over (falling in costs a life, and
  // the player restarts on the ice screen) and a ladder up into area 1.
  k.Screen(2, 1, 0);
  k.On(2, 1).Ground(0, 15, 14).Pit(7, 8, 14).Ladder(12, 0, 13).Backdrop(10, 14, 4, 13, kBackBricks).Enemy(5, 13, 6);

  // Area 1, screen (2, 0): the ladder's top, a floor and a door down to area 2.
  k.Screen(2, 0, 1);
  k.On(2, 0)
      .Ground(0, 15, 9)
      .Fill(0, 11, 10, 14, kBrick)  // the ladder climbs a shaft
      .Fill(13, 15, 10, 14, kBrick)
      .Ladder(12, 9, 14)
      .Wall(0, 0, 8)
      .Wall(15, 0, 8)
      .Door(3, 8, 0);

  // Area 2, screen (3, 1): past the screen border, a warp point and the end
  // wall, open at its foot into the rest of the stage.
  k.Screen(3, 1, 2);
  k.On(3, 1).Ground(0, 15, 14).Wall(15, 0, 11).Blocks(6, 8, 11).WarpPoint(4, 13, 0).Enemy(10, 13, 8);

  k.Restart(0, 0, 1, 3, 13);
  k.Restart(1, 1, 1, 3, 13);
  k.Restart(2, 3, 1, 3, 13);
}

// --- The climb into row 0: screens (4, 1) and (4, 0) ---

// A ladder from the prologue's last floor up to a floor at row 9 of (4, 0),
// where restart point 3 stands. `below` and `above` hold a few enemies.
void Climb(StageKit& k, std::initializer_list<Placed> below, std::initializer_list<Placed> above) {
  k.Screen(4, 1, 3, kBackBricks);
  Pen low = k.On(4, 1);
  low.Ground(0, 15, 14).Wall(0, 0, 11).Wall(15, 0, 13).Ladder(12, 0, 13).Backdrop(10, 14, 0, 13, kSky);
  Place(low, below);
  k.Screen(4, 0, 4);
  Pen high = k.On(4, 0);
  high.Ground(0, 15, 9).Wall(0, 0, 8).Fill(0, 11, 10, 14, kBrick).Fill(13, 15, 10, 14, kBrick).Ladder(12, 9, 14);
  Place(high, above);
  k.Restart(3, 4, 0, 6, 8);
}

// A screen of `area` with ground from `floor` across it.
Pen Field(StageKit& k, int sx, int sy, int area, int floor, BackChip backdrop = kSky) {
  k.Screen(sx, sy, area, backdrop);
  Pen pen = k.On(sx, sy);
  pen.Ground(0, 15, floor);
  return pen;
}

// The last screen before a boss room: its floor steps from `fromFloor` to
// the arena's entry height, and the gate stands in the end wall.
Pen GateCorridor(StageKit& k, int sx, int sy, int area, int fromFloor, Arena arena, BackChip backdrop = kBackBricks) {
  const int floor = EntryFloorRow(arena);
  k.Screen(sx, sy, area, backdrop);
  Pen pen = k.On(sx, sy);
  pen.Ground(0, 5, fromFloor).Ground(6, 15, floor).Wall(15, 0, floor - 1).Gate(15, floor - 1);
  if (fromFloor < floor) pen.Ground(6, 6, floor - 1);  // a step on the way down
  return pen;
}

// --- The eight ordinary stages ---

// Stage 0: grass and sky; hoppers, fliers, runners, and a shuttle over a pit.
StageSpec Stage0() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{5, 13, 24}, {9, 13, 34}}, {{9, 8, 317}});
  Pen a = Field(k, 5, 0, 4, 11);
  a.Ground(0, 7, 9).Blocks(9, 11, 9).Bushes(13, 14, 10).Object(10, 8, kHealthSmall);
  Place(a, {{3, 8, 332}, {13, 10, 24}, {12, 6, 2}, {6, 4, 21}});
  Pen b = Field(k, 6, 0, 5, 11);
  b.Pit(5, 6, 11).Blocks(10, 12, 8);
  Place(b, {{2, 10, 29}, {9, 10, 305}, {14, 10, 13}, {11, 7, 331}});
  k.Restart(4, 6, 0, 2, 10);
  // The shuttle carries the player over a pit between two walls.
  Pen c = Field(k, 7, 0, 5, 9);
  c.Pit(5, 10, 9);
  Place(c, {{5, 10, 58}, {14, 8, 14}});
  k.Restart(5, 7, 0, 2, 8);
  Pen d = GateCorridor(k, 8, 0, 6, 9, Arena::Flat);
  d.Object(3, 8, kEnergyLarge);
  Place(d, {{10, 13, 34}});
  k.Restart(6, 8, 0, 9, 13);
  k.BossRoom(9, 0, 7, Arena::Flat, 101);
  return s;
}

// Stage 1: bricks; blinking hoppers, wave and burst fliers, wall guns, a cart
// across a pit, a crumbling perch and breakable blocks.
StageSpec Stage1() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{6, 13, 35}, {10, 13, 1}}, {{8, 5, 3}});
  Pen a = Field(k, 5, 0, 4, 11, kBackBricks);
  a.Ground(0, 7, 9).Wall(12, 9, 10);
  Place(a, {{5, 8, 326}, {9, 10, 306}, {14, 10, 30}, {10, 4, 4}});
  // The cart rolls over the pit once stood on, until the low wall stops it.
  Pen b = Field(k, 6, 0, 5, 11, kBackBricks);
  b.Pit(4, 9, 11).Wall(13, 9, 10);
  Place(b, {{3, 10, 45}, {11, 10, 30}, {7, 4, 3}, {14, 10, 330}});
  k.Restart(4, 6, 0, 2, 10);
  Pen c = Field(k, 7, 0, 5, 11, kBackBricks);
  c.Pit(5, 6, 11).Pit(11, 12, 11);
  Place(c, {{9, 7, 338}, {9, 10, 307}, {14, 10, 36}, {3, 10, 318}});
  k.Restart(5, 7, 0, 2, 10);
  Pen d = GateCorridor(k, 8, 0, 6, 11, Arena::Flat);
  Place(d, {{1, 10, 43}, {9, 13, 1}, {4, 6, 4}});
  k.Restart(6, 8, 0, 9, 13);
  k.BossRoom(9, 0, 7, Arena::Flat, 102);
  return s;
}

// Stage 2: caves; traps that open into guns, a crusher, falling spikes,
// timed fallers over a trench, pogo and hop-and-shoot gunners, riders and
// home jumpers.
StageSpec Stage2() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{7, 13, 33}}, {{9, 8, 15}});
  Pen a = Field(k, 5, 0, 4, 11, kCave);
  a.Ground(0, 7, 9).Fill(0, 15, 0, 2, kBrick);
  Place(a, {{5, 3, 59}, {7, 3, 59}, {12, 10, 9}, {14, 10, 37}});
  Pen b = Field(k, 6, 0, 5, 11, kCave);
  b.Fill(0, 15, 0, 3, kBrick).Blocks(3, 4, 7);
  Place(b, {{8, 6, 57}, {12, 10, 308}, {3, 6, 319}, {14, 10, 16}});
  k.Restart(4, 6, 0, 2, 10);
  // A trench two tiles deep with a ladder out; the fallers hang over it.
  Pen c = Field(k, 7, 0, 5, 11, kCave);
  c.Pit(4, 11, 11).Ground(4, 11, 13).Ladder(12, 11, 12);
  Place(c, {{6, 9, 315}, {9, 9, 315}, {8, 12, 309}, {14, 6, 5}});
  k.Restart(5, 7, 0, 2, 10);
  Pen d = GateCorridor(k, 8, 0, 6, 11, Arena::Flat, kCave);
  Place(d, {{4, 10, 17}, {10, 13, 33}});
  k.Restart(6, 8, 0, 9, 13);
  k.BossRoom(9, 0, 7, Arena::Flat, 103);
  return s;
}

// Stage 3: night; hovering gunners, lurkers, sine fliers, crouching leapers
// and shooters, puffing vents, the circler, a circling platform and a child
// spawner.
StageSpec Stage3() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{8, 13, 25}}, {{7, 4, 303}});
  Pen a = Field(k, 5, 0, 4, 11, kNight);
  a.Ground(0, 7, 9);
  Place(a, {{4, 8, 31}, {12, 10, 27}, {9, 4, 40}, {14, 10, 320}});
  Pen b = Field(k, 6, 0, 5, 11, kNight);
  b.Wall(9, 9, 10);
  Place(b, {{9, 8, 44}, {4, 5, 22}, {13, 5, 41}, {14, 10, 38}});
  k.Restart(4, 6, 0, 2, 10);
  Pen c = Field(k, 7, 0, 5, 11, kNight);
  c.Pit(5, 9, 11).Ground(5, 9, 13);
  Place(c, {{6, 8, 53}, {12, 6, 51}, {2, 10, 10}, {11, 4, 42}});
  k.Restart(5, 7, 0, 2, 10);
  Pen d = GateCorridor(k, 8, 0, 6, 11, Arena::Flat, kNight);
  Place(d, {{11, 13, 25}, {4, 5, 303}});
  k.Restart(6, 8, 0, 9, 13);
  k.BossRoom(9, 0, 7, Arena::Flat, 104);
  return s;
}

// Stage 4: corridors under a ceiling; bats, divers, homing fliers,
// returning bombers, the bouncing wheel, a mortar and a dispenser.
StageSpec Stage4() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{6, 13, 37}}, {{8, 4, 46}});
  Pen a = Field(k, 5, 0, 4, 11, kCave);
  a.Ground(0, 7, 9).Fill(0, 15, 0, 1, kBrick);
  Place(a, {{6, 2, 50}, {12, 10, 54}, {14, 4, 304}});
  Pen b = Field(k, 6, 0, 5, 11, kCave);
  b.Fill(0, 15, 0, 3, kBrick);
  Place(b, {{5, 4, 52}, {10, 10, 312}, {13, 10, 12}});
  k.Restart(4, 6, 0, 2, 10);
  Pen c = Field(k, 7, 0, 5, 11);
  c.Pit(6, 10, 11).Ground(6, 10, 13);
  Place(c, {{8, 9, 316}, {3, 4, 310}, {13, 3, 311}, {14, 10, 323}});
  k.Restart(5, 7, 0, 2, 10);
  Pen d = GateCorridor(k, 8, 0, 6, 11, Arena::Flat, kCave);
  Place(d, {{10, 5, 46}, {3, 4, 21}});
  k.Restart(6, 8, 0, 9, 13);
  k.BossRoom(9, 0, 7, Arena::Flat, 105);
  return s;
}

// Stage 5: a drop down a shaft four screens deep and the lift back up to a
// ledge near its top; beasts, turrets, a pop-up gun and a missile silo.
StageSpec Stage5() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{7, 13, 313}}, {{8, 4, 314}});
  Pen a = Field(k, 5, 0, 4, 11, kCave);
  a.Ground(0, 7, 9);
  Place(a, {{3, 8, 324}, {12, 10, 334}, {14, 10, 347}});
  Pen b = Field(k, 6, 0, 5, 11, kCave);
  b.Pit(6, 8, 11).Wall(15, 0, 10);
  Place(b, {{12, 10, 352}});
  k.Restart(4, 6, 0, 2, 10);
  // The shaft: one area of four screens; the lift stands on its floor and
  // stops with its feet above world y 1856, by the ledge of (6, 3).
  for (int sy = 1; sy <= 4; ++sy) {
    k.Screen(6, sy, 6, kCave);
    k.On(6, sy).Wall(0, 0, 14).Wall(15, 0, sy == 3 ? 10 : 14);
  }
  k.On(6, 2).Ground(12, 14, 11);
  Place(k.On(6, 2), {{13, 10, 349}});
  k.On(6, 3).Ground(12, 15, 13);
  Pen bottom = k.On(6, 4);
  bottom.Ground(1, 14, 14).Object(2, 13, kHealthLarge);
  Place(bottom, {{10, 13, 325}, {4, 13, 351}, {13, 9, 345}});
  k.Restart(5, 6, 4, 3, 13);
  Pen d = GateCorridor(k, 7, 3, 7, 13, Arena::Levels);
  Place(d, {{9, 10, 313}});
  k.Restart(6, 7, 3, 2, 12);
  k.BossRoom(8, 3, 8, Arena::Levels, 106);
  return s;
}

// Stage 6: machinery; the tall walker, a hatching pod, spark launchers,
// drips, the wind blower, appearing blocks over a trench and the delayed
// launchers.
StageSpec Stage6() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{8, 13, 346}}, {{9, 8, 48}});
  Pen a = Field(k, 5, 0, 4, 11, kBackBricks);
  a.Ground(0, 7, 9);
  Place(a, {{4, 8, 339}, {6, 8, 340}, {12, 10, 336}});
  // Appearing blocks over a trench three tiles deep, with a ladder out.
  Pen b = Field(k, 6, 0, 5, 11, kBackBricks);
  b.Pit(4, 12, 11).Ground(4, 12, 14).Ladder(13, 11, 13);
  Place(b, {{5, 10, 60}, {7, 10, 61}, {9, 10, 62}, {11, 10, 63}, {8, 13, 23}});
  k.Restart(4, 6, 0, 2, 10);
  Pen c = Field(k, 7, 0, 5, 11, kBackBricks);
  c.Fill(0, 15, 0, 2, kBrick);
  Place(c, {{6, 3, 56}, {13, 10, 47}, {3, 10, 341}, {9, 10, 342}, {10, 10, 343}});
  k.Restart(5, 7, 0, 2, 10);
  Pen d = GateCorridor(k, 8, 0, 6, 11, Arena::Flat);
  Place(d, {{10, 13, 346}, {3, 10, 48}});
  k.Restart(6, 8, 0, 9, 13);
  k.BossRoom(9, 0, 7, Arena::Flat, 107);
  return s;
}

// Stage 7: ice; a crusher, guns, pogo gunners and beasts, and silence
// before the boss's perches.
StageSpec Stage7() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{7, 13, 305}, {10, 13, 313}}, {{8, 5, 2}});
  Pen a = Field(k, 5, 0, 4, 11, kNight);
  a.Ground(0, 7, 9).Ground(8, 15, 11, kIce);
  Place(a, {{11, 6, 57}, {14, 10, 14}});
  Pen b = Field(k, 6, 0, 5, 11, kNight);
  b.Ground(0, 15, 11, kIce).Pit(6, 7, 11);
  Place(b, {{12, 10, 308}, {9, 4, 40}});
  k.Restart(4, 6, 0, 2, 10);
  Pen c = GateCorridor(k, 7, 0, 6, 11, Arena::Perches, kNight);
  Place(c, {{3, 10, 329}, {10, 8, 14}});
  k.Restart(5, 7, 0, 2, 10);
  k.Restart(6, 7, 0, 2, 10);
  k.BossRoom(8, 0, 7, Arena::Perches, 108);
  return s;
}

// --- The castle stages ---

// A mid-stage boss room with a gate on to the right: the boss keeps the
// event objects off while it fights, so the gate opens only after it.
void MidBossRoom(StageKit& k, int sx, int sy, int area, int bossType) {
  k.BossRoom(sx, sy, area, Arena::Castle, bossType);
  k.On(sx, sy).Wall(15, 0, 10, kStone).Gate(15, 10);
}

// Stage 8: the first castle: boss 110 leaves in its flying craft, boss 111
// waits behind the next gate.
StageSpec Stage8() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{7, 13, 306}}, {{8, 4, 40}});
  Pen a = GateCorridor(k, 5, 0, 4, 9, Arena::Castle, kCastleWall);
  Place(a, {{10, 10, 309}, {4, 4, 50}});
  k.Restart(4, 5, 0, 2, 8);
  MidBossRoom(k, 6, 0, 5, 110);
  Pen c = GateCorridor(k, 7, 0, 6, 11, Arena::Castle, kCastleWall);
  Place(c, {{9, 10, 312}, {4, 7, 338}});
  k.Restart(5, 7, 0, 2, 10);
  k.Restart(6, 7, 0, 2, 10);
  k.BossRoom(8, 0, 7, Arena::Castle, 111);
  return s;
}

// Stage 9: boss 112 burrows under a flat floor.
StageSpec Stage9() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{7, 13, 308}}, {{9, 8, 334}});
  Pen a = Field(k, 5, 0, 4, 11, kCastleWall);
  a.Ground(0, 7, 9);
  Place(a, {{12, 10, 336}, {10, 6, 338}});
  Pen b = GateCorridor(k, 6, 0, 5, 11, Arena::Castle, kCastleWall);
  Place(b, {{8, 4, 40}, {11, 10, 352}});
  k.Restart(4, 6, 0, 2, 10);
  k.Restart(5, 6, 0, 2, 10);
  k.Restart(6, 6, 0, 2, 10);
  k.BossRoom(7, 0, 6, Arena::Castle, 112);
  return s;
}

// Stage 10: the boss rush. A hub of three screens holds the doors 1-8, each
// to one stage boss's room; each room's door 8 + n leads back beside door n
// until the eighth boss falls, then on to warp point 17, the corridor to
// boss 124.
StageSpec Stage10() {
  StageSpec s;
  StageKit k(s);
  constexpr Arena kArenas[8] = {Arena::Flat, Arena::Flat,   Arena::Flat, Arena::Flat,
                                Arena::Flat, Arena::Levels, Arena::Flat, Arena::Perches};
  for (int sx = 0; sx < 3; ++sx) {
    Field(k, sx, 1, 0, 14, kCastleWall).Enemy(1, 13, 327);
  }
  k.On(0, 1).Wall(0, 0, 13, kStone);
  k.On(2, 1).Wall(15, 0, 13, kStone);
  for (int n = 1; n <= 8; ++n) {
    const int col = 5 * n;  // stage column of door n
    k.Door(col, k.Row(1, 13), n);
    k.WarpPoint(col + 2, k.Row(1, 13), 8 + n);
    // Room n: arrive on its left, leave by its door on the right.
    const int sx = n - 1, sy = 3;
    const Arena arena = kArenas[n - 1];
    k.BossRoom(sx, sy, 1 + n, arena, 100 + n);
    const int floor = arena == Arena::Flat ? 14 : EntryFloorRow(arena);
    k.On(sx, sy).WarpPoint(2, floor - 1, n).Door(13, floor - 1, 8 + n);
  }
  Pen last = GateCorridor(k, 4, 1, 10, 11, Arena::Castle, kCastleWall);
  last.WarpPoint(2, 10, 17);
  Place(last, {{4, 10, 328}});
  k.BossRoom(5, 1, 11, Arena::Castle, 124);
  k.Restart(0, 0, 1, 3, 13);
  k.Restart(1, 1, 1, 3, 13);
  for (int i = 2; i < 7; ++i) k.Restart(i, 4, 1, 3, 10);
  return s;
}

// Stage 11: the last castle: boss 122 between the gates, boss 123 at the end.
StageSpec Stage11() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{7, 13, 313}}, {{8, 4, 46}});
  Pen a = GateCorridor(k, 5, 0, 4, 9, Arena::Castle, kCastleWall);
  Place(a, {{10, 10, 308}});
  k.Restart(4, 5, 0, 2, 8);
  MidBossRoom(k, 6, 0, 5, 122);
  Pen c = GateCorridor(k, 7, 0, 6, 11, Arena::Castle, kCastleWall);
  Place(c, {{9, 10, 336}});
  k.Restart(5, 7, 0, 2, 10);
  k.Restart(6, 7, 0, 2, 10);
  k.BossRoom(8, 0, 7, Arena::Castle, 123);
  return s;
}

// Stage 12: boss 119 at the end; a door on a ledge leads aside to the room
// of the stray boss 109, which ends the stage as well.
StageSpec Stage12() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{7, 13, 309}}, {{7, 4, 303}});
  Pen a = Field(k, 5, 0, 4, 11, kCastleWall);
  a.Ground(0, 7, 9).Blocks(9, 11, 8).Door(10, 7, 1);
  Place(a, {{5, 8, 349}, {14, 10, 347}});
  Pen b = GateCorridor(k, 6, 0, 5, 11, Arena::Castle, kCastleWall);
  Place(b, {{7, 4, 46}, {4, 5, 304}});
  k.Restart(4, 6, 0, 2, 10);
  k.Restart(5, 6, 0, 2, 10);
  k.Restart(6, 6, 0, 2, 10);
  k.BossRoom(7, 0, 6, Arena::Castle, 119);
  k.BossRoom(9, 3, 7, Arena::Flat, 109);
  k.On(9, 3).WarpPoint(2, 13, 1);
  return s;
}

// Stage 13: the hovering giant before a darkened background.
StageSpec Stage13() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  Climb(k, {{7, 13, 305}}, {{8, 4, 42}});
  Pen a = Field(k, 5, 0, 4, 11, kCastleWall);
  a.Ground(0, 7, 9);
  Place(a, {{12, 10, 351}, {9, 4, 311}, {4, 4, 314}});
  Pen b = GateCorridor(k, 6, 0, 5, 11, Arena::Castle, kCastleWall);
  Place(b, {{9, 10, 346}});
  k.Restart(4, 6, 0, 2, 10);
  k.Restart(5, 6, 0, 2, 10);
  k.Restart(6, 6, 0, 2, 10);
  k.BossRoom(7, 0, 6, Arena::Castle, 120);
  k.On(7, 0).Enemy(3, 10, 322);
  return s;
}

// Stage 15: the ending's map, the prologue alone.
StageSpec Stage15() {
  StageSpec s;
  StageKit k(s);
  Prologue(k);
  for (int i = 3; i < 7; ++i) k.Restart(i, 2, 0, 6, 8);
  return s;
}

}  // namespace

StageSpec DemoStage(std::int32_t version) { return GameStage(0, version); }

StageSpec GameStage(int number, std::int32_t version) {
  using Builder = StageSpec (*)();
  constexpr Builder kStages[16] = {Stage0, Stage1, Stage2,  Stage3,  Stage4,  Stage5,  Stage6,  Stage7,
                                   Stage8, Stage9, Stage10, Stage11, Stage12, Stage13, nullptr, Stage15};
  StageSpec stage = number >= 0 && number < 16 && kStages[number] ? kStages[number]() : StageSpec{};
  stage.version = version;
  return stage;
}

}  // namespace mkdata
