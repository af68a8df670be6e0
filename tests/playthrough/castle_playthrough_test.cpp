// The castle stages of the demo game played from their start to the castle
// map or the ending, each with its bosses (hit points lowered by the test
// once each fight has begun), and the whole castle reached from the title
// with the all-marks password.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/playthrough/castle_stages.h"
#include "tests/playthrough/pilot.h"

namespace playthrough {
namespace {

inline constexpr int kSubmit = 30;  // A, button 2

// Music and screen lines of the run log: the sound effects left out.
std::vector<std::string> MusicAndScenes(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (line.rfind("bgm ", 0) == 0 || line.rfind("scene ", 0) == 0) kept.push_back(line);
  return kept;
}

class CastlePlayThrough : public Pilot {
 protected:
  std::vector<std::string> Log() { return MusicAndScenes(log_.Lines()); }

  // Presses `key` for one frame and lets it go for another.
  void Press(int key) {
    h_.PressKey(key);
    h_.Step(2);
  }
};

// Boss 110 leaves in its flying craft to its own music, which stops when it
// has gone; boss 111 behind the next gate brings the castle bosses' music;
// its item plays the victory music and leads to the castle map for stage 9.
TEST_F(CastlePlayThrough, StageEightTheDepartingBossThenTheHoveringOne) {
  Start(8);
  ASSERT_TRUE(PlayCastleStage8(*this));
  EXPECT_EQ(Log(), (std::vector<std::string>{"bgm play data/bgm/stage08.ogg", "scene 3", "bgm stop",
                                             "bgm play data/BGM/UFO.ogg", "bgm stop", "bgm play data/BGM/boss02.ogg",
                                             "bgm stop", "bgm stop", "bgm play data/bgm/get1.ogg", "scene 7"}));
  EXPECT_EQ(g_World.stageNumber, 9);
}

TEST_F(CastlePlayThrough, StageNineTheBurrowingBoss) {
  Start(9);
  ASSERT_TRUE(PlayCastleStage9(*this));
  EXPECT_EQ(Log(), (std::vector<std::string>{"bgm play data/bgm/stage09.ogg", "scene 3", "bgm play data/BGM/boss02.ogg",
                                             "bgm stop", "bgm stop", "bgm play data/bgm/get1.ogg", "scene 7"}));
  EXPECT_EQ(g_World.stageNumber, 12);
}

// The rush: each stage boss to its own music, the stage music back on the
// return to the hub, every door closed behind its boss, the last music once
// all eight have fallen; then boss 124's first form and the boss itself,
// each with its music.
TEST_F(CastlePlayThrough, StageTenTheRushOfTheEightStageBossesThenBoss124) {
  Start(10);
  ASSERT_TRUE(PlayCastleStage10(*this));
  std::vector<std::string> wanted = {"bgm play data/bgm/stage10.ogg", "scene 3"};
  for (int n = 1; n <= 8; ++n) {
    wanted.insert(wanted.end(), {"bgm play data/BGM/boss01.ogg", "bgm stop"});
    if (n < 8) wanted.push_back("bgm play data/BGM/stage10.ogg");
  }
  wanted.insert(wanted.end(),
                {"bgm play data/BGM/stage11.ogg", "bgm play data/BGM/boss02.ogg", "bgm stop",
                 "bgm play data/BGM/boss08.ogg", "bgm stop", "bgm stop", "bgm play data/bgm/get1.ogg", "scene 7"});
  EXPECT_EQ(Log(), wanted);
  EXPECT_EQ(g_World.stageNumber, 11);
}

// Boss 122 and boss 123 fight to the title music; boss 123's item ends the
// stage without victory music and leads to the ending.
TEST_F(CastlePlayThrough, StageElevenTheSorcererThenTheWalkingGiant) {
  Start(11);
  ASSERT_TRUE(PlayCastleStage11(*this));
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"bgm play data/bgm/stage11.ogg", "scene 3", "bgm play data/BGM/title.ogg",
                                      "bgm stop", "bgm play data/BGM/title.ogg", "bgm stop", "bgm stop", "scene 10"}));
}

// Boss 120's music plays on through its second form 121, whose defeat stops
// it; the short clear has no victory music.
TEST_F(CastlePlayThrough, StageThirteenTheHoveringGiantAndItsSecondForm) {
  Start(13);
  ASSERT_TRUE(PlayCastleStage13(*this));
  EXPECT_EQ(Log(), (std::vector<std::string>{"bgm play data/bgm/stage13.ogg", "scene 3", "bgm play data/BGM/boss02.ogg",
                                             "bgm stop", "scene 7"}));
  EXPECT_EQ(g_World.stageNumber, 10);
}

// From the title as the game starts: the password entry, all 25 marks set by
// input and submitted, stage select with the castle shown at once, the castle
// chosen, then every castle stage in the game's order to the ending, and Esc
// back to the title.
TEST_F(CastlePlayThrough, AllMarksPasswordFromTheTitleThroughTheCastleToTheEnding) {
  Start(-1);
  ASSERT_EQ(h_.SceneId(), SceneId::Title);
  h_.Step(5);
  Press(kJump);  // skips the opening to the menu
  Press(kDown);  // the password row
  Press(kJump);
  ASSERT_TRUE(StepUntil([&] { return h_.SceneId() == SceneId::Password; }, 600));
  h_.Step(30);  // the screen fades in
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      Press(kJump);  // marks the cell
      Press(kRight);
    }
    Press(kDown);  // the cursor has wrapped back to column 0
  }
  Press(kSubmit);
  ASSERT_TRUE(StepUntil([&] { return h_.SceneId() == SceneId::StageSelect; }, 100));
  EXPECT_EQ(g_World.allClear, 1);
  for (int s = 0; s < 8; ++s) EXPECT_EQ(g_World.clearedStages[s], 1) << "stage " << s;
  h_.Step(40);   // the grid slides in; the cursor rests on the castle
  Press(kJump);  // the castle
  ASSERT_TRUE(StepUntil([&] { return h_.SceneId() == SceneId::CastleMap; }, 200));
  EXPECT_EQ(g_World.stageNumber, 8);

  ASSERT_TRUE(PlayCastle(*this));

  // The screens in order, and each castle stage's music in the order the game
  // plays them: 8, 9, 12, 13, 10, 11.
  std::vector<std::string> scenes, stageMusic;
  for (const std::string& line : Log()) {
    if (line.rfind("scene ", 0) == 0) scenes.push_back(line);
    if (line.rfind("bgm play data/bgm/stage", 0) == 0) stageMusic.push_back(line);
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"scene 0", "scene 8", "scene 1", "scene 7", "scene 3", "scene 7",
                                              "scene 3", "scene 7", "scene 3", "scene 7", "scene 3", "scene 7",
                                              "scene 3", "scene 7", "scene 3", "scene 10", "scene 0"}));
  EXPECT_EQ(stageMusic, (std::vector<std::string>{"bgm play data/bgm/stage08.ogg", "bgm play data/bgm/stage09.ogg",
                                                  "bgm play data/bgm/stage12.ogg", "bgm play data/bgm/stage13.ogg",
                                                  "bgm play data/bgm/stage10.ogg", "bgm play data/bgm/stage11.ogg"}));
  EXPECT_EQ(log_.Count("bgm play data/bgm/end.ogg"), 1);
}

}  // namespace
}  // namespace playthrough
