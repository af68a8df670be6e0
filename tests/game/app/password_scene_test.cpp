// The password screen through the running game: entering a grid from the
// title (cursor, marks, a good and a bad password), continuing after a game
// over, Esc, and the edition's caption.
#include <gtest/gtest.h>

#include "game/app/password_scene.h"
#include "game/app/title_scene.h"
#include "game/edition.h"
#include "tests/game/app/progress_fixture.h"
#include "tests/support/screen_picture.h"
#include "tools/mkdata/progress_screens.h"

namespace {

using namespace progress_test;
using namespace screen_picture;
namespace progress = mkdata::progress;

// From the title's menu, row 1, into the password screen in Entry.
CPasswordScene* ReachEntry(ProgressFixture& f) {
  CTitleScene* t = f.Current<CTitleScene>();
  if (!t) return nullptr;
  for (int i = 0; i < 60 && t->phase != 4; ++i) {
    f.h.PressKey(kConfirm);
    f.h.Step();
  }
  f.Press(kDown);
  if (t->menuRow != 1) return nullptr;
  f.Press(kConfirm);
  return f.Reach<CPasswordScene>(SceneId::Password, 400);
}

bool Cell(const CPasswordScene* s, int column, int row) {
  return s->passwordGrid[static_cast<std::size_t>(password::CellIndex(column, row))] != 0;
}

TEST(PasswordScene, FromTheTitleTheGridStartsEmptyAndTheCursorWrapsWithItsSound) {
  ProgressFixture f(-1, Drawing::Off);
  ASSERT_TRUE(f.started);
  CPasswordScene* s = ReachEntry(f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->mode, PasswordMode::Entry);
  EXPECT_EQ(s->passwordGrid, password::Grid{});
  EXPECT_EQ(f.Count("bgm play data/bgm/password.ogg"), 1);
  const struct {
    int key, column, row;
  } moves[] = {{kLeft, 4, 0}, {kRight, 0, 0}, {kUp, 0, 4}, {kDown, 0, 0}, {kRight, 1, 0}, {kDown, 1, 1}};
  for (const auto& m : moves) {
    const int sounds = f.Count("se 2");
    f.Press(m.key);
    EXPECT_EQ(s->cursorColumn, m.column);
    EXPECT_EQ(s->cursorRow, m.row);
    EXPECT_EQ(f.Count("se 2"), sounds + 1);
  }
  // Button 0 marks the cell under the cursor, button 1 clears it.
  f.Press(kConfirm);
  EXPECT_TRUE(Cell(s, 1, 1));
  EXPECT_EQ(f.Count("se 0"), 1);
  f.Press(kCancel);
  EXPECT_FALSE(Cell(s, 1, 1));
  EXPECT_EQ(f.Count("se 1"), 1);
}

TEST(PasswordScene, AllTwentyFiveMarksLeadToStageSelectWithEverythingCleared) {
  ProgressFixture f(-1, Drawing::Off);
  ASSERT_TRUE(f.started);
  CPasswordScene* s = ReachEntry(f);
  ASSERT_NE(s, nullptr);
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      f.Press(kConfirm);
      f.Press(kRight);
    }
    f.Press(kDown);
  }
  for (int i = 0; i < password::kCells; ++i) ASSERT_NE(s->passwordGrid[static_cast<std::size_t>(i)], 0) << i;
  f.Press(kMenu);
  EXPECT_EQ(f.Count("se 4"), 1);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::StageSelect);
  for (auto cleared : g_World.clearedStages) EXPECT_EQ(cleared, 1);
  EXPECT_EQ(g_World.allClear, 1);
  EXPECT_EQ(g_World.player->specialOwned[0], 0);
}

TEST(PasswordScene, AGridOfSomeProgressIsTakenIntoTheWorldAndThePlayer) {
  ProgressFixture f(-1, Drawing::Off);
  ASSERT_TRUE(f.started);
  CPasswordScene* s = ReachEntry(f);
  ASSERT_NE(s, nullptr);
  password::Progress made;
  made.cleared[0] = 1;
  made.weaponOwner[password::StageWeapon(0) - 1] = 0;
  made.cleared[2] = 1;
  made.weaponOwner[password::StageWeapon(2) - 1] = 1;
  made.stock[0] = StockItem::HealOne;
  made.stock[1] = StockItem::RefillAll;
  s->passwordGrid = password::MakeGrid(made);
  f.Press(kMenu);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::StageSelect);
  const CPlayer& p = *g_World.player;
  const std::uint8_t cleared[8] = {1, 0, 1, 0, 0, 0, 0, 0};
  for (int st = 0; st < 8; ++st) EXPECT_EQ(g_World.clearedStages[st], cleared[st]) << st;
  EXPECT_EQ(p.weaponOwner[0], 0);
  EXPECT_EQ(p.weaponOwner[5], 1);
  const std::uint8_t stock[4] = {StockItem::RefillAll, StockItem::HealOne, 0, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.stock[i], stock[i]) << i;
}

TEST(PasswordScene, ARefusedGridStopsTheMusicAndLeadsToTheTitleWithNothingChanged) {
  ProgressFixture f(-1, Drawing::Off);
  ASSERT_TRUE(f.started);
  CPasswordScene* s = ReachEntry(f);
  ASSERT_NE(s, nullptr);
  // Two marks in row 0.
  f.Press(kConfirm);
  f.Press(kRight);
  f.Press(kConfirm);
  f.Press(kMenu);
  EXPECT_EQ(f.Count("se 4"), 1);
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  EXPECT_EQ(f.Log().back(), "bgm stop");
  for (auto cleared : g_World.clearedStages) EXPECT_EQ(cleared, 0);
  for (auto owner : g_World.player->weaponOwner) EXPECT_EQ(owner, -1);
}

TEST(PasswordScene, EscStopsTheMusicAndLeadsToTheTitle) {
  ProgressFixture f(-1, Drawing::Off);
  ASSERT_TRUE(f.started);
  CPasswordScene* s = ReachEntry(f);
  ASSERT_NE(s, nullptr);
  f.h.Step(3);
  f.h.HoldKey(kEscape);
  f.h.Step();
  EXPECT_EQ(g_Framework.NextScene(), SceneId::Title);
  EXPECT_EQ(f.Log().back(), "bgm stop");
}

// After a game over: the password without the stock, and the choice between
// the stage again (with two lives) and stage select.
TEST(PasswordScene, ContinueShowsThePasswordWithoutStockAndRestartsTheStageWithTwoLives) {
  for (const bool again : {true, false}) {
    ProgressFixture f(8, Drawing::Off);
    ASSERT_TRUE(f.started);
    CPlayer& p = *g_World.player;
    g_World.clearedStages[4] = 1;
    p.weaponOwner[password::StageWeapon(4) - 1] = 0;
    p.stock[0] = StockItem::RefillWeapons;
    f.LoseLastLife();
    CPasswordScene* s = f.Reach<CPasswordScene>(SceneId::Password, 600);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mode, PasswordMode::Continue);
    for (auto item : p.stock) EXPECT_EQ(item, 0);
    password::Progress shown;
    shown.cleared[4] = 1;
    shown.weaponOwner[password::StageWeapon(4) - 1] = 0;
    EXPECT_EQ(s->passwordGrid, password::MakeGrid(shown));
    EXPECT_EQ(s->cursorRow, 0);

    if (!again) {
      f.Press(kUp);  // wraps to the second line
      EXPECT_EQ(s->cursorRow, 1);
      EXPECT_EQ(s->frameCounter, 0);
      f.Press(kDown);
      EXPECT_EQ(s->cursorRow, 0);
      f.Press(kDown);
      EXPECT_EQ(s->cursorRow, 1);
    }
    f.Press(again ? kConfirm : kMenu);
    EXPECT_EQ(p.lives, 2);
    for (auto item : p.stock) EXPECT_EQ(item, 0);
    EXPECT_EQ(g_World.clearedStages[4], 1);
    if (again) {
      EXPECT_EQ(g_Framework.NextScene(), SceneId::Stage);
      EXPECT_EQ(g_World.stageNumber, 8);
      EXPECT_EQ(g_World.stageState, StageState::Entry);
    } else {
      EXPECT_EQ(g_Framework.NextScene(), SceneId::StageSelect);
    }
  }
}

// The caption's width is the edition's. This binary links the English
// edition; the Japanese program is run by japanese_edition_test.cpp.
TEST(PasswordScene, TheCaptionIsAsWideAsTheEditionSays) {
  EXPECT_EQ(kPasswordCaptionWidth, 512);
  ProgressFixture f(-1);  // reads the caption's pixels
  ASSERT_TRUE(f.started);
  CPasswordScene* s = ReachEntry(f);
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->caption.width, static_cast<float>(kPasswordCaptionWidth));
  EXPECT_FLOAT_EQ(s->caption.height, 64.0f);
  // The wide cut shows the hint beside the caption's word.
  f.h.Step(30);  // past the fade-in
  int hint = 0;
  for (int y = 56; y < 120; ++y) {
    for (int x = 20 + 192; x < 640; ++x) hint += (f.h.Pixel(x, y) & 0xFFFFFFu) == (progress::kPasswordHint & 0xFFFFFFu);
  }
  EXPECT_GT(hint, 50);
}

// In each of the screen's three modes the captions stand clear of the
// panels: around every caption's text the screen shows only the text over
// the background. The choice lines of Continue, at their largest, stay on
// the screen and below the grid panel.
TEST(PasswordScene, CaptionsStandClearOfThePanelsInEveryMode) {
  const Image background = LoadDemoImage("data/gameover/back0001.bmp");
  const Image sheet = LoadDemoImage("data/gameover/0000.bmp");
  const Image parts = LoadDemoImage("data/gameover/0001.bmp");
  ASSERT_FALSE(background.Empty());
  ASSERT_FALSE(sheet.Empty());
  ASSERT_FALSE(parts.Empty());
  const Drawn caption{&sheet, 0, 256, kPasswordCaptionWidth, 64, 20, 56};
  const Box gridPanel = OpaqueBounds({&parts, 0, 64, 352, 352, 32, 64});

  auto checkCaptions = [&](ProgressFixture& f, int mode, bool plainBackground) {
    const std::vector<Drawn> drawn = {caption, {&sheet, 0, 64 + 64 * mode, 512, 64, 36, 36}};
    for (const Drawn& part : drawn) {
      const Box around = OpaqueBounds(part, 2);
      // Over the tinted background of Continue only the text itself is known.
      if (plainBackground) {
        EXPECT_EQ(Mismatches(f.h.Frame(), around, drawn, &background), 0) << "mode " << mode << " y " << part.y;
      }
      EXPECT_LE(around.bottom, gridPanel.top) << "mode " << mode << " y " << part.y;
    }
  };

  {
    ProgressFixture f(-1);
    ASSERT_TRUE(f.started);
    ASSERT_NE(ReachEntry(f), nullptr);
    f.h.Step(30);
    checkCaptions(f, static_cast<int>(PasswordMode::Entry), true);
  }
  {
    ProgressFixture f(8);
    ASSERT_TRUE(f.started);
    f.ClearStage(4);
    g_World.clearedStages[4] = 1;  // a replay: the password is only shown
    ASSERT_NE(f.Reach<CPasswordScene>(SceneId::Password, 600), nullptr);
    f.h.Step(30);
    ASSERT_EQ(f.Current<CPasswordScene>()->mode, PasswordMode::Display);
    checkCaptions(f, static_cast<int>(PasswordMode::Display), true);
  }
  {
    ProgressFixture f(8);
    ASSERT_TRUE(f.started);
    f.LoseLastLife();
    CPasswordScene* s = f.Reach<CPasswordScene>(SceneId::Password, 600);
    ASSERT_NE(s, nullptr);
    f.h.Step(30);
    ASSERT_EQ(s->mode, PasswordMode::Continue);
    checkCaptions(f, static_cast<int>(PasswordMode::Continue), false);
    // The line not chosen is drawn at its own size: all of its text shows.
    const Drawn second{&sheet, 0, 32, 512, 32, 224 - 256, 440 - 16};
    const screen_picture::Shown shown = ShownPixels(f.h.Frame(), second, 0xFFFAFAFAu);
    EXPECT_GT(shown.pixels, 100);
    EXPECT_EQ(shown.hidden, 0);
    for (int line = 0; line < 2; ++line) {
      const Box text = OpaqueBounds({&sheet, 0, 32 * line, 512, 32, 0, 0});
      // Scaled by 1.5 about the cell's centre (256, 16), drawn at (224, 400 + 40 line).
      const float left = 224 + (text.left - 256) * 1.5f, right = 224 + (text.right - 256) * 1.5f;
      const float top = 400 + 40 * line + (text.top - 16) * 1.5f, bottom = 400 + 40 * line + (text.bottom - 16) * 1.5f;
      EXPECT_GE(left, 0.0f) << line;
      EXPECT_LE(right, 640.0f) << line;
      EXPECT_GE(top, static_cast<float>(gridPanel.bottom)) << line;
      EXPECT_LE(bottom, 480.0f) << line;
    }
  }
}

}  // namespace
