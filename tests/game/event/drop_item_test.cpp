#include <gtest/gtest.h>

#include <vector>

#include "tests/game/event/event_fixture.h"

namespace {

using event_test::EventFixture;

class DropItems : public EventFixture {
 protected:
  void SetUp() override {
    EventFixture::SetUp();
    g_World.ClearObjects();
  }

  // Drops an item straight into the list; the new item.
  static CDropItem* Drop(std::int32_t kind, float x, float y, std::int32_t lifetime) {
    auto& list = *g_World.dropItemList;
    const std::size_t before = list.Count();
    list.Spawn(kind, x, y, lifetime);
    return list.Count() == before + 1 ? list.objects.back() : nullptr;
  }
  static bool Contains(const CDropItem* item) {
    for (const CDropItem* i : g_World.dropItemList->objects)
      if (i == item) return true;
    return false;
  }

  // On the start screen's floor (its top at y 928), well away from the player.
  float FloorX() const { return 400.0f; }
  static constexpr float kFloorTop = 928.0f;
};

TEST_F(DropItems, ATimedItemIsGoneByItsUpdateAfterItsLastFrame) {
  CDropItem* item = Drop(1, FloorX(), kFloorTop - 1.0f, 600);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(h_.Step(600));
  ASSERT_TRUE(Contains(item));
  EXPECT_EQ(item->lifetime, 0);
  ASSERT_TRUE(h_.Step());
  EXPECT_FALSE(Contains(item));
}

TEST_F(DropItems, PopsUpFallsAndLandsOnTheFloor) {
  CDropItem* item = Drop(0, FloorX(), kFloorTop - 60.0f, -1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->vy, -8.0f);
  EXPECT_EQ(item->vx, 0.0f);
  std::vector<float> ys;
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(h_.Step());
    ys.push_back(item->y);
  }
  // Gravity 0.5 acts before each move: up 7.5, then 7, ... until it stands.
  EXPECT_EQ(ys[0], kFloorTop - 67.5f);
  EXPECT_EQ(ys[1], kFloorTop - 74.5f);
  EXPECT_EQ(item->vy, 0.0f);
  EXPECT_EQ(ys.back(), ys[ys.size() - 2]);
  EXPECT_LE(item->y, kFloorTop);
  EXPECT_GT(item->y, kFloorTop - 2.0f);
  EXPECT_EQ(item->lifetime, -1);  // a permanent item keeps its count
}

TEST_F(DropItems, ATimedItemOutOfViewIsGoneAtOnceAPermanentOneStays) {
  const float outside = Map().viewX + 700.0f;
  CDropItem* timed = Drop(2, outside, kFloorTop - 1.0f, 600);
  CDropItem* permanent = Drop(10, outside, kFloorTop - 1.0f, -1);
  ASSERT_TRUE(timed && permanent);
  ASSERT_TRUE(h_.Step());
  EXPECT_FALSE(Contains(timed));
  ASSERT_TRUE(h_.Step(300));
  EXPECT_TRUE(Contains(permanent));
}

TEST_F(DropItems, ACollectedItemIsGoneAtItsNextUpdate) {
  CDropItem* item = Drop(3, FloorX(), kFloorTop - 1.0f, -1);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(h_.Step(5));
  item->lifetime = 0;  // what the player's pickup does
  ASSERT_TRUE(h_.Step());
  EXPECT_FALSE(Contains(item));
}

TEST_F(DropItems, ItemsUseTheirPlayerBankPatternsAndTheClearItemShowsTheStage) {
  const int expected[][2] = {{0, 50}, {1, 51},  {2, 52},  {3, 53},  {4, 54}, {6, 56},
                             {9, 59}, {10, 60}, {11, 61}, {12, 60}, {13, 60}};
  for (const auto& [kind, pattern] : expected) {
    CDropItem* item = Drop(kind, FloorX(), 900.0f, -1);
    ASSERT_NE(item, nullptr) << kind;
    EXPECT_EQ(item->pattern, &g_World.playerBank.patterns[pattern]) << kind;
    EXPECT_EQ(item->kind, kind);
    EXPECT_EQ(item->width, item->pattern->width);
  }
  EXPECT_EQ(Drop(14, FloorX(), 900.0f, -1), nullptr);
  EXPECT_EQ(Drop(-1, FloorX(), 900.0f, -1), nullptr);

  g_World.stageNumber = 5;
  CDropItem* clear = Drop(11, FloorX(), 900.0f, -1);
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->animation, 5);
  EXPECT_EQ(clear->frame, &clear->pattern->sequences[5][0]);
  // A stage number the pattern has no animation for shows nothing, safely.
  g_World.stageNumber = 40;
  CDropItem* blank = Drop(11, FloorX(), 900.0f, -1);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->frame, nullptr);
  g_World.stageNumber = 8;
  ASSERT_TRUE(h_.Step(3));
  EXPECT_TRUE(Contains(blank));
}

// Under the platform of screen (1, 1) (block tiles y 800-831, x 704-863): an
// item born with its top inside the block does not pop up through it.
TEST_F(DropItems, AnItemBornInACeilingIsPushedOutBeforeItLands) {
  CDropItem* item = Drop(0, 784.0f, 840.0f, -1);
  ASSERT_NE(item, nullptr);
  g_World.dropItemList->UpdateAll();
  EXPECT_EQ(item->vy, 0.5f);  // the ceiling stopped the pop
  std::vector<float> ys;
  for (int i = 0; i < 40; ++i) {
    g_World.dropItemList->UpdateAll();
    g_World.dropItemList->MoveAll();
    ys.push_back(item->y);
  }
  EXPECT_EQ(ys.back(), ys[ys.size() - 2]);
  EXPECT_EQ(item->vy, 0.0f);
}

TEST_F(DropItems, AnItemIsDrawnWhereItLies) {
  // Born in the air, it rises 7.5 pixels in its first frame.
  CDropItem* item = Drop(6, Map().viewX + 300.0f, Map().viewY + 207.5f, -1);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(h_.Step());
  ASSERT_EQ(item->y, Map().viewY + 200.0f);
  // Player-bank cell 54 (item 6): a violet disc of radius 9 around the
  // cell's (16, 22); the cell's bottom centre is drawn at the item.
  EXPECT_EQ(h_.Pixel(300 - 6, 200 - 9) & 0xFFFFFFu, 0xC878F0u);
}

}  // namespace
