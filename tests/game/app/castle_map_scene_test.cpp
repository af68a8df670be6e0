// The castle map through the running game: the first visit's cut-scene and
// scrolling, the later visits that start their castle stage, the length of
// every step, the route's sounds, the castles drawn, and Esc.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/app/castle_map_scene.h"
#include "game/objects/enemy.h"
#include "game/world/game_rules.h"
#include "tests/game/app/progress_fixture.h"

namespace {

using namespace progress_test;

// A later visit: clearing castle stage `cleared` leads to the map.
CCastleMapScene* ClearInto(ProgressFixture& f, int cleared) {
  if (!f.started) return nullptr;
  f.ClearStage(cleared);
  return f.Reach<CCastleMapScene>(SceneId::CastleMap);
}

// The first visit: the map is built with the first castle stage loaded, as
// the stage select leaves it.
CCastleMapScene* FirstVisit(ProgressFixture& f) {
  if (!f.started) return nullptr;
  f.ClearStage(8);
  if (!f.StepUntil([] { return g_Framework.NextScene() == SceneId::CastleMap; }, 50)) return nullptr;
  g_World.stageNumber = 8;
  return f.Reach<CCastleMapScene>(SceneId::CastleMap);
}

// Runs the screen to its end; returns each phase with its number of updates
// (the last counts the update that asks for the stage).
std::vector<std::pair<int, int>> RunPhases(ProgressFixture& f, CCastleMapScene* s) {
  std::vector<std::pair<int, int>> phases;
  for (int i = 0; i < 3000; ++i) {
    const int phase = s->phase;
    f.h.Step();
    if (phases.empty() || phases.back().first != phase) phases.emplace_back(phase, 0);
    ++phases.back().second;
    if (g_Framework.NextScene() != SceneId::CastleMap) break;
  }
  return phases;
}

using Phases = std::vector<std::pair<int, int>>;

TEST(CastleMapScene, FirstVisitPlaysTheCutSceneScrollsAndRevealsTheFirstRoute) {
  ProgressFixture f;
  CCastleMapScene* s = FirstVisit(f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->leg, 0);
  EXPECT_EQ(s->phase, 0);
  EXPECT_EQ(f.Count("bgm play data/bgm/UFO.ogg"), 1);
  EXPECT_FLOAT_EQ(s->firstFigure->x, -100.0f);
  EXPECT_FLOAT_EQ(s->secondFigure->x, 320.0f);
  const int soundsBefore = f.Count("se 3");
  const Phases phases = RunPhases(f, s);
  EXPECT_EQ(phases, (Phases{{0, 301}, {1, 51}, {2, 181}, {3, 51}, {4, 61}, {10, 545}, {11, 121}, {12, 61}, {20, 180}}));
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Stage);
  EXPECT_EQ(f.Count("bgm play data/bgm/castle.ogg"), 1);
  // Eleven dots: every one but the last sounds.
  EXPECT_EQ(f.Count("se 3") - soundsBefore, 10);
  EXPECT_EQ(s->pictureIndex, 1);
  EXPECT_EQ(g_World.stageNumber, 8);
}

TEST(CastleMapScene, LaterVisitsStartTheirStageAndRevealTheirRoute) {
  struct Case {
    int cleared, next, leg, sounds;
  };
  for (const Case c :
       {Case{8, 9, 1, 3}, Case{9, 12, 2, 4}, Case{12, 13, 3, 6}, Case{13, 10, 4, 3}, Case{10, 11, 5, 1}}) {
    ProgressFixture f;
    ASSERT_TRUE(f.started);
    g_World.player->hp[0] = 3;
    CCastleMapScene* s = ClearInto(f, c.cleared);
    ASSERT_NE(s, nullptr) << c.cleared;
    EXPECT_EQ(s->leg, c.leg);
    EXPECT_EQ(s->phase, 9);
    EXPECT_EQ(g_World.stageNumber, c.next);
    EXPECT_EQ(g_World.player->hp[0], game_rules::kFullHealth);
    EXPECT_EQ(f.Count("bgm play data/bgm/UFO.ogg"), 0);
    const int soundsBefore = f.Count("se 3");
    const Phases phases = RunPhases(f, s);
    EXPECT_EQ(phases, (Phases{{9, 304}, {11, 121}, {12, 61}, {20, 180}})) << c.leg;
    EXPECT_EQ(g_Framework.NextScene(), SceneId::Stage);
    EXPECT_EQ(f.Count("se 3") - soundsBefore, c.sounds) << c.leg;
  }
}

// The big mark at castle 6's place: only on the last leg, where it blinks as
// the target.
TEST(CastleMapScene, TheGoalCastleIsDrawnAndBlinksOnlyOnTheLastLeg) {
  for (const int cleared : {13, 10}) {
    ProgressFixture f;
    CCastleMapScene* s = ClearInto(f, cleared);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(f.StepUntil([&] { return s->phase == 20 && s->phaseTimer == 40; }, 600));
    const std::uint32_t atRest = f.h.Pixel(528 + 12, 112 + 30);
    ASSERT_TRUE(f.StepUntil([&] { return s->phaseTimer == 45; }, 10));
    const std::uint32_t lit = f.h.Pixel(528 + 12, 112 + 30);
    ASSERT_TRUE(f.StepUntil([&] { return s->phaseTimer == 55; }, 20));
    const std::uint32_t unlit = f.h.Pixel(528 + 12, 112 + 30);
    if (s->leg == 5) {
      EXPECT_EQ(lit & 0xFFFFFFu, 0xFAC83Cu);
      EXPECT_NE(unlit, lit);
    } else {
      EXPECT_EQ(atRest, lit);
      EXPECT_EQ(lit, unlit);
      EXPECT_NE(lit & 0xFFFFFFu, 0xFAC83Cu);
    }
  }
}

TEST(CastleMapScene, EscStopsTheMusicAndReturnsToTheTitle) {
  for (const bool first : {true, false}) {
    ProgressFixture f;
    CCastleMapScene* s = first ? FirstVisit(f) : ClearInto(f, 9);
    ASSERT_NE(s, nullptr);
    f.h.Step(20);
    f.Press(kEscape);
    EXPECT_EQ(g_Framework.NextScene(), SceneId::Title) << first;
    EXPECT_GE(f.Count("bgm stop"), 1);
  }
}

}  // namespace
