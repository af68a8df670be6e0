// The item-get screen through the running game: what it grants when it is
// built, the choice of script and exit, the weapon flash, the take-off and
// the fades, the second pass, and Esc.
#include <gtest/gtest.h>

#include "engine/sound/bgm_player.h"
#include "game/app/item_get_scene.h"
#include "game/app/password_scene.h"
#include "tests/game/app/progress_fixture.h"

namespace {

using namespace progress_test;

// Owners given before the clear, by stage (-1 none).
struct Owners {
  int stage[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

std::int8_t& OwnerOfStage(int stage) { return g_World.player->weaponOwner[password::StageWeapon(stage) - 1]; }

// Clears `stage` with `character` after giving the stages' weapons to their
// owners; returns the item-get screen before its first update.
CItemGetScene* ClearInto(ProgressFixture& f, int stage, int character, const Owners& owners = {}) {
  if (!f.started) return nullptr;
  CPlayer& p = *g_World.player;
  p.character = static_cast<std::int8_t>(character);
  for (int s = 0; s < 8; ++s) {
    if (owners.stage[s] < 0) continue;
    OwnerOfStage(s) = static_cast<std::int8_t>(owners.stage[s]);
    g_World.clearedStages[s] = 1;
  }
  f.ClearStage(stage);
  return f.Reach<CItemGetScene>(SceneId::ItemGet);
}

// Steps until the screen asks for another; returns its update count then.
int RunToEnd(ProgressFixture& f, CItemGetScene* s, int own) {
  f.StepUntil([&] { return g_Framework.NextScene() != own; }, 1300);
  return s->frameCounter;
}

TEST(ItemGetScene, ClearingStageThreeFirstGivesWeaponTwoAndRunsTheShortScriptToThePassword) {
  ProgressFixture f(8, Drawing::Off);
  ASSERT_TRUE(f.started);
  CItemGetScene* s = ClearInto(f, 3, 0);
  ASSERT_NE(s, nullptr);
  CPlayer& p = *g_World.player;
  EXPECT_EQ(s->item, 2);
  EXPECT_EQ(s->variant, 0);
  EXPECT_EQ(p.weaponOwner[1], 0);
  EXPECT_EQ(g_World.clearedStages[3], 1);
  EXPECT_EQ(g_World.showPassword, 1);
  EXPECT_EQ(g_World.cameFromItemGet, 1);
  EXPECT_EQ(p.specialOwned[0], -1);
  EXPECT_EQ(f.Count("bgm play data/bgm/item1.ogg"), 1);
  EXPECT_FLOAT_EQ(p.x, 480.0f);
  EXPECT_FLOAT_EQ(p.y, 270.0f);
  EXPECT_EQ(p.direction, -1);
  EXPECT_EQ(p.animation, PlayerAnim::Walk);
  EXPECT_EQ(p.pattern, &g_World.playerBank.patterns[0]);
  EXPECT_EQ(s->fadeAlpha, 254);

  // Fade in from black over updates 52 to 178.
  ASSERT_TRUE(f.StepUntil([&] { return s->frameCounter == 51; }, 100));
  EXPECT_EQ(s->fadeAlpha, 254);
  f.h.Step();
  EXPECT_EQ(s->fadeAlpha, 252);
  ASSERT_TRUE(f.StepUntil([&] { return s->frameCounter == 178; }, 200));
  EXPECT_EQ(s->fadeAlpha, 0);

  // Between updates 308 and 411 the weapon's look shows in the first five
  // frames of every ten; from 411 it stays.
  const struct {
    int frame, face, form;
  } flashes[] = {{308, 0, 0}, {309, 0, 0}, {310, 1, 2}, {314, 1, 2}, {315, 0, 0},
                 {320, 1, 2}, {409, 0, 0}, {410, 1, 2}, {411, 1, 2}, {500, 1, 2}};
  for (const auto& fl : flashes) {
    ASSERT_TRUE(f.StepUntil([&] { return s->frameCounter == fl.frame; }, 400));
    EXPECT_EQ(s->faceShown, fl.face) << fl.frame;
    EXPECT_EQ(p.pattern, &g_World.playerBank.patterns[fl.form]) << fl.frame;
  }

  // Take-off at 600 with sound effect 10, then (-4, -8) per frame.
  ASSERT_TRUE(f.StepUntil([&] { return s->frameCounter == 599; }, 200));
  const int takeOffs = f.Count("se 10");
  f.h.Step();
  EXPECT_EQ(f.Count("se 10"), takeOffs + 1);
  EXPECT_EQ(p.animation, PlayerAnim::Air);
  EXPECT_FLOAT_EQ(p.x, 480.0f);
  f.h.Step(10);
  EXPECT_FLOAT_EQ(p.x, 440.0f);
  EXPECT_FLOAT_EQ(p.y, 190.0f);

  // Fade out and music down from 686; the screen leaves on update 901.
  ASSERT_TRUE(f.StepUntil([&] { return s->frameCounter == 685; }, 200));
  EXPECT_EQ(s->fadeAlpha, 0);
  EXPECT_EQ(s->musicVolume, 10000);
  f.h.Step();
  EXPECT_EQ(s->fadeAlpha, 2);
  EXPECT_EQ(s->musicVolume, 9990);
  EXPECT_EQ(g_BgmPlayer.Volume(), 9990);
  EXPECT_EQ(RunToEnd(f, s, SceneId::ItemGet), 901);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Password);
  EXPECT_EQ(s->fadeAlpha, 254);
  EXPECT_EQ(s->musicVolume, 10000 - 10 * 216);
  EXPECT_EQ(f.Log().back(), "bgm stop");
  EXPECT_EQ(g_BgmPlayer.Volume(), 10000);
  EXPECT_EQ(g_World.stageNumber, 3);

  // The password screen shows the new password.
  CPasswordScene* pw = f.Reach<CPasswordScene>(SceneId::Password);
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(pw->mode, PasswordMode::Display);
  password::Progress progress;
  progress.cleared[3] = 1;
  progress.weaponOwner[1] = 0;
  EXPECT_EQ(pw->passwordGrid, password::MakeGrid(progress));
  f.Press(kConfirm);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::StageSelect);
}

TEST(ItemGetScene, TheWeaponsOwnedChooseTheScriptAndTheSpecialWeaponGranted) {
  const struct {
    const char* name;
    int character;
    Owners owners;
    int variant;
    std::int8_t special0, special1;
    const char* music;
  } cases[] = {
      {"first weapon", 0, {}, 0, -1, -1, "data/bgm/item1.ogg"},
      {"fourth owned, by character 0", 0, {{0, 1, 1, -1, -1, -1, -1, -1}}, 1, 0, -1, "data/bgm/item1.ogg"},
      {"fifth owned, by character 0", 0, {{0, 1, 1, -1, 0, -1, -1, -1}}, 0, -1, -1, "data/bgm/item1.ogg"},
      {"four owned, all by character 1", 1, {{1, 1, 1, -1, -1, -1, -1, -1}}, 3, -1, 1, "data/bgm/item2.ogg"},
      {"four owned, not all by character 1", 1, {{1, 0, 1, -1, -1, -1, -1, -1}}, 4, -1, -1, "data/bgm/item2.ogg"},
      {"fourth of character 1, five owned", 1, {{1, 1, 1, -1, 0, -1, -1, -1}}, 2, -1, 1, "data/bgm/item2.ogg"},
  };
  for (const auto& c : cases) {
    ProgressFixture f(8, Drawing::Off);
    ASSERT_TRUE(f.started);
    CItemGetScene* s = ClearInto(f, 3, c.character, c.owners);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->variant, c.variant) << c.name;
    EXPECT_EQ(OwnerOfStage(3), c.character) << c.name;
    EXPECT_EQ(g_World.player->specialOwned[0], c.special0) << c.name;
    EXPECT_EQ(g_World.player->specialOwned[1], c.special1) << c.name;
    EXPECT_EQ(f.Count(std::string("bgm play ") + c.music), 1) << c.name;
  }
}

// All four weapons by the second character: its special weapon with the
// long script, then a second pass that gives the first character's special
// weapon (the first character now playing) with the short script.
TEST(ItemGetScene, TheSecondCharactersFourthWeaponLeadsToASecondPassForTheFirstCharacter) {
  ProgressFixture f(8, Drawing::Off);
  ASSERT_TRUE(f.started);
  CItemGetScene* s = ClearInto(f, 6, 1, Owners{{1, 1, 1, -1, -1, -1, -1, -1}});
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->variant, 3);
  EXPECT_EQ(s->item, 4);
  CPlayer& p = *g_World.player;

  // After the weapon's flash the special weapon's look (form 19) flashes
  // between updates 514 and 617 and stays from 617.
  const struct {
    int frame, face, form;
  } flashes[] = {{411, 1, 14}, {514, 1, 14}, {515, 1, 14}, {520, 2, 19},
                 {525, 1, 14}, {616, 1, 14}, {617, 2, 19}, {700, 2, 19}};
  for (const auto& fl : flashes) {
    ASSERT_TRUE(f.StepUntil([&] { return s->frameCounter == fl.frame; }, 800));
    EXPECT_EQ(s->faceShown, fl.face) << fl.frame;
    EXPECT_EQ(p.pattern, &g_World.playerBank.patterns[fl.form]) << fl.frame;
  }
  ASSERT_TRUE(f.StepUntil([&] { return s->frameCounter == 805; }, 200));
  EXPECT_EQ(p.animation, PlayerAnim::Air);
  EXPECT_FLOAT_EQ(p.x, 480.0f);
  ASSERT_TRUE(f.StepUntil([&] { return s->frameCounter == 891; }, 200));
  EXPECT_EQ(s->fadeAlpha, 0);
  f.h.Step(126);
  EXPECT_EQ(s->fadeAlpha, 252);
  f.h.Step();
  EXPECT_EQ(s->fadeAlpha, 254);
  f.h.Step();
  EXPECT_EQ(s->fadeAlpha, 255);
  EXPECT_EQ(RunToEnd(f, s, SceneId::ItemGet), 1101);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::ItemGetAgain);
  EXPECT_EQ(g_World.stageNumber, -1);

  CItemGetScene* again = f.Reach<CItemGetScene>(SceneId::ItemGetAgain);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->item, 9);
  EXPECT_EQ(again->variant, 0);
  EXPECT_EQ(p.character, 0);
  EXPECT_EQ(p.specialOwned[0], 0);
  EXPECT_EQ(p.specialOwned[1], 1);
  EXPECT_EQ(f.Count("bgm play data/bgm/item1.ogg"), 1);
  ASSERT_TRUE(f.StepUntil([&] { return again->frameCounter == 310; }, 400));
  EXPECT_EQ(p.pattern, &g_World.playerBank.patterns[9]);
  EXPECT_EQ(RunToEnd(f, again, SceneId::ItemGetAgain), 901);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Password);
  CPasswordScene* pw = f.Reach<CPasswordScene>(SceneId::Password);
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(pw->mode, PasswordMode::Display);
}

TEST(ItemGetScene, FourOwnedNotAllBySecondCharacterRunsTheShortScriptIntoTheSecondPass) {
  ProgressFixture f(8, Drawing::Off);
  ASSERT_TRUE(f.started);
  CItemGetScene* s = ClearInto(f, 0, 1, Owners{{-1, 0, 1, 0, -1, -1, -1, -1}});
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->variant, 4);
  EXPECT_EQ(RunToEnd(f, s, SceneId::ItemGet), 901);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::ItemGetAgain);
  EXPECT_EQ(g_World.stageNumber, -1);
  EXPECT_EQ(g_World.player->specialOwned[0], -1);
  CItemGetScene* again = f.Reach<CItemGetScene>(SceneId::ItemGetAgain);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(g_World.player->specialOwned[0], 0);
  EXPECT_EQ(g_World.player->specialOwned[1], -1);
}

TEST(ItemGetScene, EscLeadsToTheTitleWithTheStageAndWeaponAlreadyGiven) {
  ProgressFixture f(8, Drawing::Off);
  ASSERT_TRUE(f.started);
  CItemGetScene* s = ClearInto(f, 5, 0);
  ASSERT_NE(s, nullptr);
  f.h.Step(30);
  f.h.HoldKey(kEscape);
  f.h.Step();
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  EXPECT_EQ(f.Log().back(), "bgm stop");
  EXPECT_EQ(g_World.clearedStages[5], 1);
  EXPECT_EQ(OwnerOfStage(5), 0);
}

}  // namespace
