/*
 * CreateScene must return null for Quit, unknown, negative and minimum-int scene ids.
 */
#include <gtest/gtest.h>

#include "game/app/game_app.h"
#include "game/app/scene_id.h"

TEST(GameApp, NumbersWithoutAScreenBuildNothing) {
  CGameApp app;
  for (int id : {static_cast<int>(SceneId::Quit), 12, 100, -1, -2147483647 - 1})
    EXPECT_EQ(app.CreateScene(id), nullptr) << id;
}
