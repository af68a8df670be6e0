/*
 * Steps the stage state machine frame by frame and reads its results from the world and the run
 * log: the entry drop-in, the menu, health and weapon refills, dying with and without lives, the
 * boss gauge fill, the door transit, the three clear sequences and the screen each stage leaves
 * for, escape, Alt+Enter, the merged keyboard and joystick input, and the input lock. Frame counts
 * are exact, so a change to any state's timing breaks these tests. WorldStates turns off painting;
 * the parameterised suites derive from PlayFixture directly and still paint.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/graphics_device.h"
#include "engine/sound/bgm_player.h"
#include "tests/game/world/play_fixture.h"

namespace {

using play_test::PlayFixture;

// The stage states are read from the world, never from the picture.
class WorldStates : public PlayFixture {
 protected:
  // Set before StartAt reads draw_, so frames run unpainted.
  WorldStates() { draw_ = false; }
};

// The demo stage's start: restart point 0 is tile (3, 13) of screen (0, 1).
constexpr float kStartX = 3 * 32 + 16.0f;
// Screen row 1 starts 15 tiles of 32 down, and tile row 13 adds 13 more: 28·32 + 31 = 927, the
// bottom pixel of the tile. The fall from 479 is 448 pixels.
constexpr float kStartFloorY = (15 + 13) * 32 + 31.0f;

TEST_F(WorldStates, EntryWaitsThenDropsTheOnePlayerOntoTheRestartTile) {
  StartAt(8);
  EXPECT_EQ(g_World.stageState, StageState::Entry);
  EXPECT_EQ(Player().x, kStartX);
  EXPECT_EQ(Player().y, 479.0f);  // one pixel above the start screen
  int updates = 0;
  int travelFrom = -1, arriveAt = -1;
  // The first scene's first frame runs no update.
  ASSERT_TRUE(h_.Step());
  while (g_World.stageState == StageState::Entry && updates < 400) {
    ASSERT_TRUE(h_.Step());
    ++updates;
    // Records the update on which each animation first appears, counting from the first update
    // rather than from the first frame.
    if (travelFrom < 0 && Player().animation == PlayerAnim::Travel) travelFrom = updates;
    if (arriveAt < 0 && Player().animation == PlayerAnim::Arrive) arriveAt = updates;
  }
  // 120 frames in place, the fall of 448 pixels at 16 a frame (28 moves),
  // the landing frame and the arrival animation (one 5-frame cell).
  EXPECT_EQ(travelFrom, 121);
  EXPECT_EQ(arriveAt, 121 + 28);
  EXPECT_EQ(updates, 121 + 28 + 4);
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(Player().y, kStartFloorY);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(g_World.eventObjectsEnabled, 1);
  // The entry plays sound 9 exactly once.
  EXPECT_EQ(CountLog("se 9"), 1);
}

TEST_F(WorldStates, TheMenuOpensOnButtonTwoUnlessTimeIsStopped) {
  StartInStage();
  ReachPlay();
  // While time is stopped, button 2 must not open the menu.
  g_World.freezeTimer = 50;
  h_.PressKey(play_test::kKeyA);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.stageState, StageState::Play);
  g_World.freezeTimer = 0;
  // Two idle frames come between the two presses.
  ASSERT_TRUE(h_.Step(2));
  h_.PressKey(play_test::kKeyA);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.stageState, StageState::Menu);
  // Only the second press opened the menu, so sound 8 was logged once.
  EXPECT_EQ(CountLog("se 8"), 1);
}

TEST_F(WorldStates, HealthRefillStepsEverySixFramesAndStopsAtFull) {
  StartInStage();
  ReachPlay();
  // With 8 points of room to full (28), only 8 of the 10 pending points can be added.
  Player().hp[Player().character] = 20;
  Player().pendingHp = 10;
  ASSERT_TRUE(h_.Step());
  ASSERT_EQ(g_World.stageState, StageState::RefillHealth);
  int frames = 0;
  while (g_World.stageState == StageState::RefillHealth && frames < 100) {
    ASSERT_TRUE(h_.Step());
    ++frames;
  }
  // Eight steps (frames 1, 7, ..., 43); in the next frame the full bar sends
  // the world back to play.
  EXPECT_EQ(frames, 44);
  EXPECT_EQ(Player().hp[Player().character], 28);
  // Each refill step plays sound 3.
  EXPECT_EQ(CountLog("se 3"), 8);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().pendingHp, 0);  // what would overfill is dropped
  EXPECT_EQ(g_World.stageState, StageState::Play);
}

TEST_F(WorldStates, WeaponRefillEndsAtFullEnergy) {
  StartInStage();
  ReachPlay();
  Player().weapon = 1;
  Player().energy[0] = 100;
  Player().pendingEnergy = 10;
  // The refill must begin within three frames of the request.
  ASSERT_TRUE(StepUntil([] { return g_World.stageState == StageState::RefillWeapon; }, 3));
  ASSERT_TRUE(StepUntil([] { return g_World.stageState == StageState::Play; }, 100));
  // 112 is full energy here, reached after three refill sounds.
  EXPECT_EQ(Player().energy[0], 112);
  EXPECT_EQ(CountLog("se 3"), 3);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().pendingEnergy, 0);

  // Weapon 0 has no energy: a request is dropped without a refill.
  Player().weapon = 0;
  Player().pendingEnergy = 4;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.stageState, StageState::Play);
  EXPECT_EQ(Player().pendingEnergy, 0);
}

TEST_F(WorldStates, DyingWithoutLivesEndsInGameOverAfter241FramesFullyBlack) {
  StartInStage();
  ReachPlay();
  Player().lives = 0;
  Player().hp[Player().character] = 0;
  ASSERT_TRUE(h_.Step());
  ASSERT_EQ(g_World.stageState, StageState::Dying);
  // The music stops as soon as dying begins.
  EXPECT_FALSE(g_BgmPlayer.IsPlaying());
  int frames = 0;
  std::vector<int> fade;
  while (g_Framework.NextScene() == SceneId::Stage && frames < 300) {
    ASSERT_TRUE(h_.Step());
    ++frames;
    if (g_World.overlayAlpha != 0) fade.push_back(g_World.overlayAlpha);
  }
  EXPECT_EQ(frames, 241);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::GameOver);
  EXPECT_EQ(g_World.stageState, StageState::Dying);
  // From update 221 on: 15 a frame up to 240, held for a frame, then 255
  // (the same fade as the title's).
  std::vector<int> expected;
  // That is 16 steps from 15 to 240, then 255 for the remaining 5 of the 21 tinted updates (221 to
  // 241).
  for (int a = 15; a <= 240; a += 15) expected.push_back(a);
  while (expected.size() < 21) expected.push_back(255);
  EXPECT_EQ(fade, expected);
  EXPECT_EQ(g_World.overlayAlpha, 255);
  // Depth 1 covers every object but leaves the display strip showing.
  EXPECT_EQ(g_World.overlayDepth, 1);
}

TEST_F(WorldStates, DyingWithALifeLeftRestartsTheStageAndItsMusic) {
  StartInStage(9);
  ReachPlay();
  Player().lives = 1;
  Player().hp[Player().character] = 0;
  // Set so that the restart can be seen clearing it.
  g_World.bossBeaten[0] = 1;
  ASSERT_TRUE(h_.Step());
  ASSERT_EQ(g_World.stageState, StageState::Dying);
  // The same 241 frames as a game over, but the stage restarts with one life spent and health
  // refilled to 28.
  ASSERT_TRUE(h_.Step(241));
  EXPECT_EQ(g_World.stageState, StageState::Entry);
  EXPECT_EQ(g_World.retryBanner, 1);
  EXPECT_EQ(Player().lives, 0);
  EXPECT_EQ(Player().hp[Player().character], 28);
  EXPECT_EQ(g_World.bossBeaten[0], 0u);
  EXPECT_EQ(CountLog("bgm play data/bgm/stage09.ogg"), 2);  // the stage screen's and the restart's
  EXPECT_EQ(Player().y, 479.0f);
}

TEST_F(WorldStates, ADeathOutranksARefillAskedForInTheSameFrame) {
  StartInStage();
  ReachPlay();
  Player().lives = 1;
  Player().hp[Player().character] = 0;
  // Both a death and a refill are pending in the same frame.
  Player().pendingHp = 10;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.stageState, StageState::Dying);
}

TEST_F(WorldStates, BossGaugeFillTicksEveryFourthFrameForItsLength) {
  StartInStage();
  ReachPlay();
  g_World.display.gaugeFill = 0;
  g_World.SetState(StageState::BossGaugeFill);
  const float x = Player().x;
  int frames = 0;
  while (g_World.stageState == StageState::BossGaugeFill && frames < 200) {
    ASSERT_TRUE(h_.Step());
    ++frames;
  }
  // 28 ticks, one every fourth frame, give 112 frames and 28 refill sounds, while the player stays
  // still.
  EXPECT_EQ(frames, 112);
  EXPECT_EQ(CountLog("se 3"), 28);
  EXPECT_EQ(Player().x, x);
}

TEST_F(WorldStates, DoorTransitRunsOnlyTheEventObjects) {
  StartInStage();
  ReachPlay();
  g_World.SetState(StageState::DoorTransit);
  const int playTimer = g_World.playTimer;
  g_World.overlayAlpha = 100;
  // Thirty frames in this state advance neither the play timer nor the tint.
  ASSERT_TRUE(h_.Step(30));
  EXPECT_EQ(g_World.stageState, StageState::DoorTransit);
  EXPECT_EQ(g_World.playTimer, playTimer);
  EXPECT_EQ(g_World.overlayAlpha, 100);
}

// The clear state to set, the frames until the scene changes, and whether the victory music plays.
struct ClearCase {
  std::int32_t state;
  int frames;
  bool victoryMusic;
};
// Lets gtest name each case by its state in failure messages.
void PrintTo(const ClearCase& c, std::ostream* os) { *os << "state " << c.state; }

class ClearSequences : public PlayFixture, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearSequences, RunTheirLengthThenLeaveForTheItemScreen) {
  const ClearCase c = GetParam();
  StartInStage();
  ReachPlay();
  // Stage 2 is set as not cleared, so every sequence ends at the item screen.
  g_World.stageNumber = 2;  // a normal stage not yet cleared
  g_World.SetState(c.state);
  const float startY = Player().y;
  int frames = 0;
  bool departed = false;
  while (g_Framework.NextScene() == SceneId::Stage && frames < 500) {
    ASSERT_TRUE(h_.Step());
    ++frames;
    departed = departed || Player().animation == PlayerAnim::Depart;
    // By the second frame input is locked.
    if (frames == 2) {
      EXPECT_EQ(g_World.inputEnabled, 0);
    }
  }
  EXPECT_EQ(frames, c.frames);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::ItemGet);
  EXPECT_EQ(CountLog("bgm play data/bgm/get1.ogg"), c.victoryMusic ? 1 : 0);
  // Only the warping sequences play the departure, move the player up (y falls) and play sound 10.
  const bool warped = c.state != StageState::ClearedNoWarp;
  EXPECT_EQ(departed, warped);
  EXPECT_EQ(Player().y < startY, warped);
  EXPECT_EQ(CountLog("se 10"), warped ? 1 : 0);
}

// Cleared and ClearedNoWarp take 422 frames, ClearedShort 242; only Cleared plays the victory
// music.
INSTANTIATE_TEST_SUITE_P(World, ClearSequences,
                         ::testing::Values(ClearCase{StageState::Cleared, 422, true},
                                           ClearCase{StageState::ClearedShort, 242, false},
                                           ClearCase{StageState::ClearedNoWarp, 422, false}));

// Stage, its cleared flag, the expected next scene and the stage number left behind.
struct LeaveCase {
  std::int32_t stage;
  bool alreadyCleared;
  int scene;
  std::int32_t nextStage;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << "stage " << c.stage << (c.alreadyCleared ? " cleared" : "");
}

class ClearExits : public PlayFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ClearExits, ChooseTheNextScreenByStage) {
  const LeaveCase c = GetParam();
  StartInStage();
  ReachPlay();
  g_World.stageNumber = c.stage;
  // Cleared flags exist only for stages 0-7, so castle stages and -1 skip this.
  if (c.stage >= 0 && c.stage < 8) g_World.clearedStages[c.stage] = c.alreadyCleared ? 1 : 0;
  g_World.SetState(StageState::ClearedShort);
  // 242 frames is the length of ClearedShort, taken from the suite above.
  ASSERT_TRUE(h_.Step(242));
  EXPECT_EQ(g_Framework.NextScene(), c.scene);
  EXPECT_EQ(g_World.stageNumber, c.nextStage);
  // The password flag is set exactly when the password screen comes next.
  EXPECT_EQ(g_World.showPassword, c.scene == SceneId::Password ? 1 : 0);
}

// The castle stages run 8, 9, 12, 13, 10, 11; a replayed stage shows the
// password.
INSTANTIATE_TEST_SUITE_P(
    World, ClearExits,
    ::testing::Values(LeaveCase{3, false, SceneId::ItemGet, 3}, LeaveCase{3, true, SceneId::Password, 3},
                      LeaveCase{-1, false, SceneId::Password, -1}, LeaveCase{8, false, SceneId::CastleMap, 9},
                      LeaveCase{9, false, SceneId::CastleMap, 12}, LeaveCase{12, false, SceneId::CastleMap, 13},
                      LeaveCase{13, false, SceneId::CastleMap, 10}, LeaveCase{10, false, SceneId::CastleMap, 11},
                      LeaveCase{11, false, SceneId::Ending, 11}));

class EscapeFromEveryState : public PlayFixture, public ::testing::WithParamInterface<std::int32_t> {};

// Escape works from any state and leaves the state unchanged, so the title screen gets the world
// as it was.
TEST_P(EscapeFromEveryState, StopsTheMusicAndReturnsToTheTitle) {
  StartInStage();
  ReachPlay();
  ASSERT_TRUE(g_BgmPlayer.IsPlaying());
  g_World.SetState(GetParam());
  h_.HoldKey(play_test::kEscape);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  EXPECT_FALSE(g_BgmPlayer.IsPlaying());
  EXPECT_EQ(g_World.stageState, GetParam());  // the state is left as it is
}

// States 0 through 14; Range excludes its end.
INSTANTIATE_TEST_SUITE_P(World, EscapeFromEveryState, ::testing::Range(0, 15));

TEST_F(WorldStates, AltEnterSwitchesTheDisplayOncePerPress) {
  StartInStage();
  const bool windowed = g_GraphicsDevice.PresentParams().windowed;
  h_.HoldKey(play_test::kLeftAlt);
  h_.HoldKey(play_test::kEnter);
  // Enter held for five frames toggles the display only once.
  ASSERT_TRUE(h_.Step(5));
  EXPECT_EQ(g_GraphicsDevice.PresentParams().windowed, !windowed);
  h_.ReleaseKey(play_test::kEnter);
  ASSERT_TRUE(h_.Step());
  h_.HoldKey(play_test::kEnter);
  // A new press after a release toggles it back.
  ASSERT_TRUE(h_.Step(3));
  EXPECT_EQ(g_GraphicsDevice.PresentParams().windowed, windowed);
  h_.ReleaseKey(play_test::kLeftAlt);
  h_.ReleaseKey(play_test::kEnter);
  ASSERT_TRUE(h_.Step());
  h_.HoldKey(play_test::kRightAlt);
  // The right Alt key works as well as the left.
  h_.PressKey(play_test::kEnter);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_GraphicsDevice.PresentParams().windowed, !windowed);
}

class MergedInputTest : public PlayFixture {
 protected:
  // Set before StartAt reads joysticks_, so one controller is present.
  MergedInputTest() { joysticks_ = 1; }
};

TEST_F(MergedInputTest, AxesTakeTheLargerMagnitudeAndButtonsTheLongerHold) {
  StartInStage();
  ReachPlay();
  // Both from the same frame: a tie, the controller's value wins.
  h_.HoldKey(play_test::kRight);
  h_.SetAxis(0, 0, -1000);
  ASSERT_TRUE(h_.Step());
  // Horizontal is a signed count of frames held: the controller's left wins the tie at -1, and two
  // more frames make it -3.
  EXPECT_EQ(g_World.mergedInput.horizontal, -1);
  ASSERT_TRUE(h_.Step(2));
  EXPECT_EQ(g_World.mergedInput.horizontal, -3);
  // The keyboard held longer wins.
  h_.SetAxis(0, 0, 0);
  ASSERT_TRUE(h_.Step());
  // With the axis released, the keyboard's right has been held four frames, giving 4. The axis
  // pressed again is only on its first frame, so the keyboard's 5 wins.
  EXPECT_EQ(g_World.mergedInput.horizontal, 4);
  h_.SetAxis(0, 0, -1000);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.mergedInput.horizontal, 5);
  h_.ReleaseAllInput();
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.mergedInput.horizontal, 0);

  h_.HoldKey(play_test::kKeyZ);
  ASSERT_TRUE(h_.Step(3));
  h_.HoldButton(0, 0);
  ASSERT_TRUE(h_.Step());
  // Z has been held four frames against the controller button's one, so 4 wins; once the key is
  // released, the button's own count of 2 remains.
  EXPECT_EQ(g_World.mergedInput.buttons[kButtonJump], 4u);
  h_.ReleaseKey(play_test::kKeyZ);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.mergedInput.buttons[kButtonJump], 2u);
  EXPECT_EQ(g_World.mergedInput.buttons[3], 0u);
}

TEST_F(WorldStates, InputLockZeroesTheMergedCountersAtOnce) {
  StartInStage();
  ReachPlay();
  h_.HoldKey(play_test::kRight);
  ASSERT_TRUE(h_.Step(3));
  ASSERT_GT(g_World.mergedInput.horizontal, 0);
  // The lock zeroes the merged counters during the call itself, and they stay zero while the key
  // is still held.
  g_World.SetInputEnabled(0);
  EXPECT_EQ(g_World.mergedInput.horizontal, 0);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.mergedInput.horizontal, 0);
}

}  // namespace
