// The whole demo game as a player meets it: from the title through stage
// select into each of the eight ordinary stages in turn, each played to its
// boss's fall, the item-get screen and the password, and back to stage
// select with the stage marked cleared; then the castle, which opens once
// all eight are cleared: the castle map, the six castle stages, the ending
// and back to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/playthrough/castle_stages.h"
#include "tests/playthrough/ordinary_stages.h"
#include "tests/playthrough/pilot.h"

namespace playthrough {
namespace {

class WholeGamePlayThrough : public Pilot {
 protected:
  // The stage-select grid cell (column, row) of ordinary stage `stage`; the
  // castle is the middle cell, where the cursor starts.
  static std::pair<int, int> Cell(int stage) {
    const int index = stage < 4 ? stage : stage + 1;
    return {index % 3, index / 3};
  }

  // Moves the stage-select cursor from the middle to `stage` and confirms;
  // true once the launch has loaded that stage.
  bool ChooseStage(int stage) {
    // The grid slides in before the cursor may move.
    h_.ReleaseAllInput();
    if (!StepUntil([&] { return h_.Overlay() == 0; }, 200)) return Fail("waiting for stage select");
    StepUntil([] { return false; }, 30);
    const auto [col, row] = Cell(stage);
    auto press = [&](int key, int times) {
      for (int i = 0; i < times; ++i) {
        h_.PressKey(key);
        Step();
        Step();
      }
    };
    press(col < 1 ? kLeft : kRight, std::abs(col - 1));
    press(row < 1 ? kUp : kDown, std::abs(row - 1));
    // Confirmed until taken: the castle's unlock flashes ignore presses.
    const int next = stage < kOrdinaryStages ? SceneId::StageIntro : SceneId::CastleMap;
    int frame = 0;
    if (!StepUntil(
            [&] {
              if (frame++ % 10 == 0) h_.PressKey(kJump);
              return h_.SceneId() == next;
            },
            400))
      return Fail("launching stage " + std::to_string(stage));
    return g_World.stageNumber == stage ||
           Fail("choosing stage " + std::to_string(stage) + " (" + std::to_string(g_World.stageNumber) + " came)");
  }

  // The screens in the order the run log records them.
  std::vector<int> Scenes() {
    std::vector<int> scenes;
    for (const std::string& line : log_.Lines())
      if (line.starts_with("scene ")) scenes.push_back(std::stoi(line.substr(6)));
    return scenes;
  }
};

TEST_F(WholeGamePlayThrough, FromTheTitleThroughEveryStageToTheEndingAndBack) {
  Start(-1);
  // The first press skips the opening to the menu, the next starts a game.
  ASSERT_TRUE(PressUntil(SceneId::StageSelect, 2000)) << Where();
  std::vector<int> expected = {SceneId::Title, SceneId::StageSelect};
  for (int stage = 0; stage < kOrdinaryStages; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_TRUE(ChooseStage(stage));
    ASSERT_TRUE(PlayOrdinaryStage(*this, stage));
    ASSERT_TRUE(LeaveItemGetForStageSelect(*this));
    for (int s = 0; s < kOrdinaryStages; ++s) EXPECT_EQ(g_World.clearedStages[s], s <= stage ? 1 : 0) << s;
    expected.insert(expected.end(),
                    {SceneId::StageIntro, SceneId::Stage, SceneId::ItemGet, SceneId::Password, SceneId::StageSelect});
  }
  // All eight cleared: the castle in the middle cell leads to the castle map.
  ASSERT_TRUE(ChooseStage(8));
  // Each castle stage comes after the castle map; the last leads to the
  // ending, which Esc leaves for the title.
  ASSERT_TRUE(PlayCastle(*this));
  for (int leg = 0; leg < 6; ++leg) expected.insert(expected.end(), {SceneId::CastleMap, SceneId::Stage});
  expected.insert(expected.end(), {SceneId::Ending, SceneId::Title});
  EXPECT_EQ(Scenes(), expected);
  EXPECT_EQ(g_World.stageNumber, -1);  // the title has reset the progress
}

}  // namespace
}  // namespace playthrough
