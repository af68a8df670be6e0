#include <gtest/gtest.h>

#include <vector>

#include "game/objects/effect_list.h"
#include "tests/game/event/event_fixture.h"

namespace {

using event_test::EventFixture;

// --- Pickups ---

struct PickupCase {
  std::int32_t kind;
  std::int8_t weapon;
  std::int32_t lives;
  int pendingHp, pendingEnergy, livesAfter, pickupSounds;
  int firstStockSlot = 0;
};
void PrintTo(const PickupCase& c, std::ostream* os) {
  *os << "kind " << c.kind << " weapon " << int{c.weapon} << " lives " << c.lives;
}

class Pickups : public EventFixture, public ::testing::WithParamInterface<PickupCase> {};

// A touched pickup acts in the next frame, is gone and gives play back.
TEST_P(Pickups, ActOnceInTheFrameAfterTheTouchAndAreGone) {
  const PickupCase& c = GetParam();
  Player().weapon = c.weapon;
  Player().lives = c.lives;
  for (auto& slot : Player().stock) slot = 0;
  CEventObject* pickup = Add(c.kind, Player().x + 300.0f, Player().y);
  ASSERT_NE(pickup, nullptr);
  Trigger(pickup);
  ASSERT_TRUE(h_.Step());
  EXPECT_FALSE(Contains(pickup));
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(Player().pendingHp, c.pendingHp);
  EXPECT_EQ(Player().pendingEnergy, c.pendingEnergy);
  EXPECT_EQ(Player().lives, c.livesAfter);
  EXPECT_EQ(SoundCount(4), c.pickupSounds);
  EXPECT_EQ(Player().stock[0], c.firstStockSlot);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Pickups,
                         ::testing::Values(PickupCase{16, 0, 2, 10, 0, 2, 0}, PickupCase{17, 0, 2, 2, 0, 2, 0},
                                           PickupCase{18, 0, 2, 0, 0, 2, 0},  // no weapon, no energy
                                           PickupCase{18, 3, 2, 0, 10, 2, 0}, PickupCase{19, 3, 2, 0, 2, 2, 0},
                                           PickupCase{19, 0, 2, 0, 0, 2, 0}, PickupCase{20, 0, 2, 0, 0, 3, 1},
                                           PickupCase{20, 0, 9, 0, 0, 9, 1},  // a tenth life is not kept
                                           PickupCase{21, 0, 2, 0, 0, 2, 1, 1}, PickupCase{22, 0, 2, 0, 0, 2, 1, 2},
                                           PickupCase{23, 0, 2, 0, 0, 2, 1, 3}));

TEST_F(EventFixture, TwoPickupsTouchedTogetherBothActInTheNextFrame) {
  Player().lives = 3;
  CEventObject* health = Add(16, Player().x + 200.0f, Player().y);
  CEventObject* life = Add(20, Player().x + 240.0f, Player().y);
  ASSERT_TRUE(health && life);
  Trigger(health);
  Trigger(life);
  ASSERT_TRUE(h_.Step());
  EXPECT_FALSE(Contains(health));
  EXPECT_FALSE(Contains(life));
  EXPECT_EQ(Player().pendingHp, 10);
  EXPECT_EQ(Player().lives, 4);
  EXPECT_EQ(g_World.stageState, StageState::Play);
}

TEST_F(EventFixture, PickupsOfTheObjectLayerUseThePlayerBanksPatterns) {
  const int expected[][2] = {{16, 50}, {17, 51}, {18, 52}, {19, 53}, {20, 56}, {21, 57}, {22, 58}, {23, 59}};
  for (const auto& [kind, pattern] : expected) {
    CEventObject* o = Add(kind, 100.0f, 100.0f);
    ASSERT_NE(o, nullptr) << kind;
    EXPECT_EQ(o->pattern, &g_World.playerBank.patterns[pattern]) << kind;
    EXPECT_EQ(o->param, 1);
    EXPECT_EQ(o->direction, 1);
    EXPECT_EQ(o->width, o->pattern->width);
  }
}

// Kinds without a sequence are not left holding the world in its transit.
TEST_F(EventFixture, AKindWithoutBehaviourGivesPlayBackAndStays) {
  CEventObject* odd = Add(5, Player().x + 200.0f, Player().y);
  ASSERT_NE(odd, nullptr);
  EXPECT_FALSE(CEventObject::HasBehaviour(5));
  Trigger(odd);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_TRUE(Contains(odd));
  EXPECT_EQ(odd->triggered, 0);
}

// --- Gates ---

struct GateCase {
  std::int32_t kind;
  int clanks;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << "gate " << c.kind; }

class Gates : public EventFixture, public ::testing::WithParamInterface<GateCase> {};

// The player stands at the right edge of screen (2, 1); the gate on the
// border into area 2 opens, walks it into screen (3, 1) and closes.
TEST_P(Gates, OpenWalkThePlayerIntoTheNextAreaAndClose) {
  const GateCase& c = GetParam();
  Map().warpX[19] = 1500.0f;
  Map().warpY[19] = 927.0f;
  Map().Warp(&Player().x, &Player().y, 19);
  CEventObject* gate = Add(c.kind, 1536.0f, 927.0f);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->pattern, &g_World.eventBank.patterns[c.kind - 8]);
  const int before = SoundCount(13);
  Trigger(gate);
  std::vector<int> animations;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (animations.empty() || animations.back() != gate->animation) animations.push_back(gate->animation);
        return g_World.stageState != StageState::DoorTransit;
      },
      1000));
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(animations, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(gate->triggered, 0);
  EXPECT_TRUE(Contains(gate));
  // Opening: one clank to start, one per frame change (4 frames), one at
  // the end; closing the same again for gate 8, plus one when the walk ends.
  EXPECT_EQ(SoundCount(13) - before, c.clanks);
  const std::int32_t leftColumn = static_cast<std::int32_t>(Player().x - 10.0f) / 32;
  EXPECT_EQ(leftColumn, 3 * 16 + 1);
  EXPECT_EQ(Map().currentScreenX, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Gates, ::testing::Values(GateCase{8, 10}, GateCase{9, 5}, GateCase{10, 0}));

// While the gate is open the player walks at the pace the camera scrolls:
// nothing in the first two frames (the first moves the view into the next
// area, the second starts the scroll; neither has transition frames yet when
// the speed is taken), then the remaining distance over the frames the
// transition has left, about 1.24 pixels a frame; the gate closes only once
// the camera has settled.
TEST_F(EventFixture, AnOpenGateWalksThePlayerAlongWithTheScroll) {
  Map().warpX[19] = 1500.0f;
  Map().warpY[19] = 927.0f;
  Map().Warp(&Player().x, &Player().y, 19);
  CEventObject* gate = Add(10, 1536.0f, 927.0f);
  ASSERT_NE(gate, nullptr);
  Trigger(gate);
  ASSERT_TRUE(StepUntil([&] { return gate->animation == 2; }, 100));
  std::vector<float> steps;
  while (gate->animation == 2 && steps.size() < 200) {
    const float before = Player().x;
    ASSERT_TRUE(h_.Step());
    steps.push_back(Player().x - before);
  }
  ASSERT_EQ(steps.size(), 65u);
  EXPECT_EQ(steps[0], 0.0f);
  EXPECT_EQ(steps[1], 0.0f);
  for (std::size_t i = 2; i < steps.size(); ++i) {
    EXPECT_NEAR(steps[i], 1.238f, 0.01f) << "open frame " << i;
  }
  EXPECT_EQ(Map().scrollX, Map().viewX);
  EXPECT_EQ(gate->animation, 3);
}

// --- Warp doors ---

TEST_F(EventFixture, ADoorFadesOutWarpsThePlayerAndFadesBackIn) {
  CEventObject* door = FirstOfKind(24);  // the demo stage's door of pair 0, to warp point 0
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->pattern, &g_World.eventBank.patterns[10]);
  Player().x = door->x;
  Player().y = door->y;
  g_World.SpawnEffect(7, Player().x, Player().y, 1);
  const int arrivals = SoundCount(9);
  const int departFrames = Player().pattern->sequences[PlayerAnim::Depart][0].duration + 1;
  const int arriveFrames = Player().pattern->sequences[PlayerAnim::Arrive][0].duration + 1;
  Trigger(door);

  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().animation, PlayerAnim::Depart);
  EXPECT_EQ(door->animation, CEventObject::DoorLeaving);
  ASSERT_TRUE(h_.Step(departFrames));
  EXPECT_EQ(door->animation, CEventObject::DoorFadingOut);
  EXPECT_EQ(g_World.overlayAlpha, 0);
  EXPECT_EQ(g_World.overlayDepth, 1);

  std::vector<int> fadeOut, fadeIn;
  while (door->animation == CEventObject::DoorFadingOut && fadeOut.size() < 40) {
    ASSERT_TRUE(h_.Step());
    fadeOut.push_back(g_World.overlayAlpha);
  }
  while (door->animation == CEventObject::DoorFadingIn && fadeIn.size() < 40) {
    ASSERT_TRUE(h_.Step());
    fadeIn.push_back(g_World.overlayAlpha);
  }
  std::vector<int> expectedOut, expectedIn;
  for (int a = 15; a <= 240; a += 15) expectedOut.push_back(a);
  expectedOut.push_back(255);
  for (int a = 240; a >= 15; a -= 15) expectedIn.push_back(a);
  expectedIn.push_back(0);
  EXPECT_EQ(fadeOut, expectedOut);  // 17 frames out
  EXPECT_EQ(fadeIn, expectedIn);    // 17 frames back
  EXPECT_EQ(SoundCount(9), arrivals + 1);
  EXPECT_EQ(Player().x, Map().warpX[0]);
  EXPECT_EQ(Player().y, Map().warpY[0]);
  EXPECT_EQ(Map().currentScreenX, 3);
  EXPECT_EQ(Map().currentScreenY, 1);
  EXPECT_EQ(g_World.effectList->Count(), 0u);  // the warp cleared the objects

  EXPECT_EQ(door->animation, CEventObject::DoorArriving);
  EXPECT_EQ(Player().animation, PlayerAnim::Arrive);
  ASSERT_TRUE(h_.Step(arriveFrames - 1));
  EXPECT_EQ(g_World.stageState, StageState::DoorTransit);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(Player().animation, PlayerAnim::Stand);
  EXPECT_EQ(door->animation, CEventObject::DoorIdle);
  EXPECT_EQ(door->triggered, 0);
  EXPECT_TRUE(Contains(door));
}

TEST_F(EventFixture, ADoorIsHiddenWhileItsLinkIsNegativeOrEventObjectsAreOff) {
  CEventObject* door = FirstOfKind(24);
  ASSERT_NE(door, nullptr);
  // Bring the door into the start screen's sky.
  door->x = Map().viewX + 400.0f;
  door->y = Map().viewY + 200.0f;
  constexpr std::uint32_t kDoorGrey = 0x78788Cu, kSky = 0x283C78u;
  auto shown = [&] { return h_.Pixel(392, 184) & 0xFFFFFFu; };
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(shown(), kDoorGrey);
  g_World.SetWarpLink(0, -1);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(shown(), kSky);
  g_World.SetWarpLink(0, 0);
  g_World.SetEventObjectsEnabled(0);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(shown(), kSky);
  g_World.SetEventObjectsEnabled(1);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(shown(), kDoorGrey);
}

TEST_F(EventFixture, DoorKindsAndPairs) {
  EXPECT_TRUE(CEventObject::IsDoor(24));
  EXPECT_TRUE(CEventObject::IsDoor(62));
  EXPECT_FALSE(CEventObject::IsDoor(25));
  EXPECT_FALSE(CEventObject::IsDoor(64));
  EXPECT_EQ(CEventObject::DoorPair(24), 0);
  EXPECT_EQ(CEventObject::DoorPair(62), 19);
  EXPECT_TRUE(CEventObject::HasBehaviour(8));
  EXPECT_TRUE(CEventObject::HasBehaviour(23));
  EXPECT_FALSE(CEventObject::HasBehaviour(11));
  EXPECT_FALSE(CEventObject::HasBehaviour(1));
}

}  // namespace
