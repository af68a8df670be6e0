/*
 * Plays the castle map scene as a chain of numbered phases, each with its own frame timer. Update
 * advances the phase and phaseTimer, and Draw reads the same phase, timer and picture index to
 * choose what to show. The constructor picks the leg from the world's stage number. Leg 0 starts
 * at phase 0 with the two-figure intro, and the other legs start at phase 9 on the already
 * scrolled map. Every path ends in phase 20, which reveals the leg's route dots one by one and
 * then returns the stage scene; Escape returns the title scene from any phase.
 */
#include "game/app/castle_map_scene.h"

#include "engine/graphics/dx_draw.h"
#include "engine/input/input_devices.h"
#include "engine/util/math_tables.h"
#include "game/app/scene_id.h"
#include "game/app/screen_basics.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

namespace {

// The map offset phases 9, 11, 12 and 20 draw at. It equals the value where phase 10 stops its
// timer, and phase 10 draws the map at minus that timer, so the picture does not jump when phase
// 11 begins.
constexpr float kMapScroll = 544.0f;

// Each figure is allocated here and owned by the scene; the destructor deletes it.
CEnemy* MakeFigure(int bank, int pattern, float x) {
  return new CEnemy(&g_World.enemyBanks[bank].patterns[pattern], -1, x, 280.0f, -1, 0, nullptr);
}

}  // namespace

// Legs shorter than kDotsPerLeg leave their last entries zero. An x of 0 marks such an entry, and
// both the tick sound and DrawDot skip it. The third value is the dot's shape column.
const CCastleMapScene::Dot CCastleMapScene::kRoutes[kLegs][kDotsPerLeg] = {
    {{96, 320, 6},
     {128, 320, 3},
     {128, 288, 4},
     {128, 256, 0},
     {160, 256, 3},
     {160, 224, 0},
     {192, 224, 1},
     {192, 256, 5},
     {192, 288, 5},
     {192, 320, 5},
     {192, 352, 5}},
    {{224, 384, 3}, {224, 352, 0}, {256, 352, 3}, {256, 320, 4}},
    {{288, 288, 6}, {320, 288, 6}, {352, 288, 6}, {384, 288, 3}, {384, 256, 4}},
    {{256, 256, 4}, {256, 224, 4}, {256, 192, 0}, {288, 192, 6}, {320, 192, 1}, {320, 224, 2}, {352, 224, 6}},
    {{416, 224, 6}, {448, 224, 3}, {448, 192, 4}, {448, 160, 4}},
    {{480, 128, 6}, {512, 128, 6}},
};

// Index k is drawn as castle k; phase 20 flashes the one at leg + 1, the castle the current leg
// leads to.
const CCastleMapScene::Point CCastleMapScene::kCastlePositions[kCastles] = {
    {64, 320}, {192, 384}, {256, 288}, {384, 224}, {384, 224}, {432, 112}, {528, 112},
};

// Any stage not listed falls to leg 0, which plays the intro from phase 0.
std::int32_t CCastleMapScene::LegOfStage(std::int32_t stage) {
  switch (stage) {
    case 9:
      return 1;
    case 12:
      return 2;
    case 13:
      return 3;
    case 10:
      return 4;
    case 11:
      return 5;
    default:
      return 0;
  }
}

CCastleMapScene::CCastleMapScene() {
  LoadNumberedImages("data/castle", castleImages);
  for (int i = 0; i < 3; ++i) mapPictures[i].Set(castleImages[i], 0, 0, 640, 1024);
  castleMarks.Set(castleImages[3], 0, 0, 32, 32);
  bigCastleMarks.Set(castleImages[3], 64, 0, 64, 64);
  routeDots.Set(castleImages[3], 0, 64, 32, 32);
  firstFigure = MakeFigure(1, 9, -100.0f);
  secondFigure = MakeFigure(2, 3, 320.0f);
  phaseTimer = 0;
  pictureIndex = 0;
  leg = LegOfStage(g_World.stageNumber);
  if (leg == 0) {
    // The stage select has already started the first castle stage.
    phase = 0;
    g_World.PlayBGM("data/bgm/UFO.ogg");
  } else {
    // Later legs start their stage here and reset the player with 3, then skip the figure intro by
    // going straight to phase 9.
    g_World.StartStage(g_World.stageNumber);
    if (CPlayer* player = g_World.player.get()) player->Reset(3);
    phase = 9;
  }
}

CCastleMapScene::~CCastleMapScene() {
  ReleaseImages(castleImages);
  delete firstFigure;
  delete secondFigure;
  firstFigure = secondFigure = nullptr;
}

void CCastleMapScene::PollInput() { g_World.PollInput(); }

void CCastleMapScene::SetPhase(std::int32_t next) {
  phase = next;
  phaseTimer = 0;
}

int CCastleMapScene::Update() {
  PollInput();
  // Checked before the phase switch, so Escape stops the music and leaves from any phase.
  if (g_InputDevices.IsKeyDown(plat::dik::kEscape)) {
    g_World.StopBGM();
    return SceneId::Title;
  }
  CEnemy& first = *firstFigure;
  CEnemy& second = *secondFigure;
  switch (phase) {
    case 0:
      ++phaseTimer;
      if (first.x < 320.0f) first.x += 2.0f;
      first.Animate();
      // The figure starts at x -100 and moves 2 per frame, so it reaches 320 after 210 frames. It
      // then waits in place until frame 301, where it is set exactly to 320.
      if (phaseTimer > 300) {
        first.x = 320.0f;
        first.SetAnimation(1);
        SetPhase(1);
      }
      break;
    case 1:
      ++phaseTimer;
      second.y -= 1.0f;
      if (phaseTimer == 5) first.SetAnimation(2);
      if (phaseTimer > 50) SetPhase(2);
      break;
    case 2:
      ++phaseTimer;
      first.Animate();
      if (phaseTimer > 180) SetPhase(3);
      break;
    case 3:
      ++phaseTimer;
      second.y += 1.0f;
      if (phaseTimer == 45) first.SetAnimation(1);
      if (phaseTimer > 50) {
        first.SetAnimation(0);
        SetPhase(4);
      }
      break;
    case 4:
      ++phaseTimer;
      if (phaseTimer > 60) SetPhase(10);
      break;
    case 10:
      if (phaseTimer == 240) g_World.PlayBGM("data/bgm/castle.ogg");
      // The timer stops at 544, the same value as kMapScroll. The swing's width, 100 * scale +
      // 100, narrows as scale drops 0.0019 per frame while it stays above 0.
      if (phaseTimer < 544) {
        ++phaseTimer;
        first.Animate();
        // A shrinking swing while the figure grows smaller.
        first.x = 320.0f + SinDeg(3.0f * static_cast<float>(phaseTimer)) * (100.0f * first.scale + 100.0f);
        if (first.scale > 0.0f) first.scale -= 0.0019f;
      } else {
        SetPhase(11);
      }
      break;
    case 9:
      // Music starts on the first frame; after 304 frames the scene moves to phase 11.
      if (phaseTimer == 0) g_World.PlayBGM("data/bgm/castle.ogg");
      ++phaseTimer;
      if (phaseTimer >= 304) SetPhase(11);
      break;
    case 11:
      if (phaseTimer < 120) {
        ++phaseTimer;
        // From frame 61 to 120 the picture alternates; for example, 71 % 20 = 11 gives picture 2
        // and 80 % 20 = 0 gives picture 1. The phase always ends on picture 1.
        if (phaseTimer > 60) pictureIndex = phaseTimer % 20 > 10 ? 2 : 1;
      } else {
        pictureIndex = 1;
        SetPhase(12);
      }
      break;
    case 12:
      ++phaseTimer;
      if (phaseTimer > 60) SetPhase(20);
      break;
    case 20: {
      ++phaseTimer;
      // A new dot appears every 4 frames; j is the index of the newest one. Entries with x 0 get
      // no tick, and the scene leaves after 180 frames whatever the leg's length.
      const std::int32_t j = phaseTimer / 4;
      if (phaseTimer % 4 == 0 && j < kDotsPerLeg && kRoutes[leg][j].x != 0) g_World.PlaySE(se::kTick);
      if (phaseTimer == 180) return SceneId::Stage;
      break;
    }
    default:
      break;
  }
  return SceneId::CastleMap;
}

void CCastleMapScene::DrawMap(float y) {
  // Keeps the index inside the three map pictures.
  const std::int32_t index = pictureIndex >= 0 && pictureIndex < 3 ? pictureIndex : 0;
  mapPictures[index].Draw(0.0f, y);
}

void CCastleMapScene::DrawFigures(bool both) {
  if (both) secondFigure->Draw(0.0f, 0.0f);
  firstFigure->Draw(0.0f, 0.0f);
}

void CCastleMapScene::DrawDot(const Dot& dot, int row) {
  if (dot.x == 0) return;
  routeDots.Draw(static_cast<float>(dot.x), static_cast<float>(dot.y), dot.shape, row);
}

void CCastleMapScene::DrawEarlierLegs() {
  for (int l = 0; l < leg; ++l)
    for (const Dot& dot : kRoutes[l]) DrawDot(dot, 3);
}

void CCastleMapScene::DrawCastles() {
  // The seventh castle appears only on leg 5. The first five castles use the small marks, the rest
  // the big ones.
  const int count = leg == 5 ? 7 : 6;
  for (int k = 0; k < count; ++k) {
    const float x = static_cast<float>(kCastlePositions[k].x);
    const float y = static_cast<float>(kCastlePositions[k].y);
    if (k < 5) {
      castleMarks.Draw(x, y, 0, 0);
    } else {
      bigCastleMarks.Draw(x, y, 0, 0);
    }
  }
}

void CCastleMapScene::Draw() {
  if (!g_DXDraw.BeginScene()) return;
  ClearScreenFrame();
  switch (phase) {
    case 1:
    case 2:
    case 3:
      mapPictures[0].Draw(0.0f, 0.0f);
      DrawFigures(true);
      break;
    case 4:
      DrawMap(0.0f);
      DrawFigures(false);
      break;
    case 10:
      DrawMap(-static_cast<float>(phaseTimer));
      DrawFigures(false);
      break;
    case 9:
    case 11:
      DrawMap(-kMapScroll);
      break;
    case 12:
      DrawMap(-kMapScroll);
      DrawEarlierLegs();
      DrawCastles();
      break;
    case 20: {
      DrawMap(-kMapScroll);
      // At timer 9, two dots are shown. Dot 1 is the newest (9 / 4 - 1) and is drawn in row 9 % 4
      // = 1, so each new dot steps through rows 0 to 3 during its 4 frames. Older dots stay on row
      // 3, the same row earlier legs use.
      const std::int32_t shown = phaseTimer / 4 < kDotsPerLeg ? phaseTimer / 4 : kDotsPerLeg;
      for (std::int32_t j = 0; j < shown; ++j) {
        DrawDot(kRoutes[leg][j], j == phaseTimer / 4 - 1 ? phaseTimer % 4 : 3);
      }
      DrawEarlierLegs();
      DrawCastles();
      const int target = leg + 1;
      if (target < kCastles) {
        const float x = static_cast<float>(kCastlePositions[target].x);
        const float y = static_cast<float>(kCastlePositions[target].y);
        // The next castle's mark flips between columns 1 and 0 every 10 frames.
        const int column = phaseTimer % 20 < 10 ? 1 : 0;
        if (target >= 5) {
          bigCastleMarks.Draw(x, y, column, 0);
        } else {
          castleMarks.Draw(x, y, column, 0);
        }
      }
      break;
    }
    default:  // 0 and the unused steps
      mapPictures[0].Draw(0.0f, 0.0f);
      DrawFigures(false);
      break;
  }
  g_DXDraw.EndScene();
}
