// Enemies in the list: birth, map identities, the back layer, parent and
// child links, the cull, the per-frame bookkeeping and the blink.
#include <gtest/gtest.h>

#include "engine/graphics/dx_draw.h"
#include "tests/game/enemy/enemy_fixture.h"

namespace {

using namespace enemy_test;

TEST_F(EnemyFixture, BirthTakesThePatternsStatsAndStartsTheBehaviourPoolAtZero) {
  CEnemy* e = Spawn(kBossBank, kBossIndex, ViewX() + 400.0f, ViewY() + 300.0f, -1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->count, 1);
  EXPECT_EQ(e->pattern, &EnemyPattern(kBossBank, kBossIndex));
  EXPECT_EQ(e->type, 113);
  EXPECT_EQ(e->hp, 28);
  EXPECT_EQ(e->attack, 2);
  EXPECT_EQ(e->width, 24);
  EXPECT_EQ(e->height, 26);
  EXPECT_EQ(e->direction, -1);
  EXPECT_EQ(e->x, ViewX() + 400.0f);
  EXPECT_EQ(e->harmful, 1);
  EXPECT_EQ(e->shootable, 1);
  EXPECT_EQ(e->behind, 0);
  EXPECT_EQ(e->spawnId, -1);
  EXPECT_EQ(e->parent, nullptr);
  EXPECT_EQ(e->scale, 1.0f);
  EXPECT_EQ(e->alpha, 255);
  EXPECT_NE(e->frame, nullptr);
  for (std::int32_t v : {e->age, e->stoodOn, e->hit, e->invincible, e->state, e->stateTimer, e->timer2, e->work1,
                         e->work2, e->work3, e->work4, e->work5, e->counter, e->counter2, e->phase}) {
    EXPECT_EQ(v, 0);
  }
  for (float v : {e->vx, e->vy, e->homeX, e->homeY, e->home2X, e->home2Y, e->savedAngle, e->childParam, e->childParam2,
                  e->angle, e->pivotX, e->pivotY}) {
    EXPECT_EQ(v, 0.0f);
  }
}

// The demo patterns carry every animation a routine selects (up to 18), so
// no enemy turns invisible when it switches, as type 0 does to 10 at its
// first volley.
TEST_F(EnemyFixture, EveryDemoEnemyPatternCarriesAnimationsUpTo18) {
  for (int bank = 0; bank < 4; ++bank) {
    for (const Pattern& p : g_World.enemyBanks[bank].patterns) {
      if (p.IsEmpty()) continue;
      ASSERT_GE(p.sequences.size(), 19u) << "type " << p.kind;
      for (const auto& frames : p.sequences) EXPECT_FALSE(frames.empty()) << "type " << p.kind;
    }
  }
  CEnemy* hopper = Spawn(0, 0, ViewX() + 400.0f, ViewY() + 300.0f);
  ASSERT_NE(hopper, nullptr);
  hopper->SetAnimation(10);
  EXPECT_NE(hopper->frame, nullptr);
}

TEST_F(EnemyFixture, AMapIdentitySpawnsOnceWhileItsEnemyIsInTheList) {
  const std::int32_t id = (26 << 16) | 28;
  CEnemy* first = Spawn(kStillBank, kStillIndex, ViewX() + 300.0f, ViewY() + 300.0f, 1, id);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Spawn(kStillBank, kStillIndex, ViewX() + 100.0f, ViewY() + 300.0f, 1, id), nullptr);
  // Any number of enemies without an identity coexist.
  for (int i = 0; i < 3; ++i) EXPECT_NE(SpawnStill(), nullptr);
  // Released but not yet deleted still counts as present.
  first->Release();
  EXPECT_EQ(Spawn(kStillBank, kStillIndex, ViewX() + 100.0f, ViewY() + 300.0f, 1, id), nullptr);
  Enemies().UpdateAll();
  EXPECT_FALSE(Alive(first));
  EXPECT_NE(Spawn(kStillBank, kStillIndex, ViewX() + 100.0f, ViewY() + 300.0f, 1, id), nullptr);
}

TEST_F(EnemyFixture, BanksAndPatternsThatDoNotExistAreRefused) {
  // Stage files name the bank and pattern with bytes: 0-255 each.
  const int cases[][2] = {{-1, 0}, {4, 0}, {255, 255}, {0, -1}, {0, 64}, {1, 63} /* empty in the demo bank */};
  for (const auto& c : cases) {
    EXPECT_EQ(Spawn(c[0], c[1], ViewX() + 200.0f, ViewY() + 200.0f, 1, 5), nullptr) << c[0] << "/" << c[1];
    Enemies().SpawnBehind(c[0], c[1], -1, ViewX(), ViewY(), 1, nullptr);
  }
  EXPECT_EQ(Enemies().Count(), 0u);
}

TEST_F(EnemyFixture, TheBackLayerIsTakenBySpawnBehindOrByThePatternsFlag) {
  Enemies().SpawnBehind(kStillBank, kStillIndex, -1, ViewX() + 200.0f, ViewY() + 200.0f, 1, nullptr);
  EXPECT_EQ(Enemies().objects.back()->behind, 1);
  EXPECT_EQ(SpawnStill()->behind, 0);
  EnemyPattern(kStillBank, kStillIndex).flags |= kPatternBackLayer;
  EXPECT_EQ(SpawnStill()->behind, 1);
}

TEST_F(EnemyFixture, ChildrenInheritTheHandedDownValuesAndLinksEndWhenEitherSideIsDeleted) {
  CEnemy* boss = Spawn(kBossBank, kBossIndex, ViewX() + 300.0f, ViewY() + 300.0f);
  boss->childParam = 3.5f;
  boss->childParam2 = -2.0f;
  boss->SpawnChild(kStillBank, kStillIndex, boss->x + 10.0f, boss->y - 5.0f, -1);
  CEnemy* first = Enemies().objects.back();
  boss->childParam = 7.0f;
  boss->SpawnChildBehind(kBossBank, kBossIndex + 1, boss->x, boss->y, 1);
  CEnemy* second = Enemies().objects.back();
  ASSERT_NE(first, second);
  EXPECT_EQ(first->parent, boss);
  EXPECT_EQ(first->spawnId, -1);
  EXPECT_EQ(first->x, boss->x + 10.0f);
  EXPECT_EQ(first->direction, -1);
  EXPECT_EQ(first->childParam, 3.5f);
  EXPECT_EQ(first->childParam2, -2.0f);
  EXPECT_EQ(first->behind, 0);
  EXPECT_EQ(second->childParam, 7.0f);
  EXPECT_EQ(second->behind, 1);
  EXPECT_EQ(second->type, 114);
  EXPECT_EQ(boss->children, (std::deque<CEnemy*>{first, second}));

  // A child that dies leaves its parent's children.
  first->Release();
  Enemies().UpdateAll();
  EXPECT_EQ(boss->children, (std::deque<CEnemy*>{second}));
  // A parent that dies leaves its children without a parent; they live on.
  boss->Release();
  Enemies().UpdateAll();
  EXPECT_FALSE(Alive(boss));
  ASSERT_TRUE(Alive(second));
  EXPECT_EQ(second->parent, nullptr);
}

TEST_F(EnemyFixture, ClearingTheListDeletesAFamilyWithoutDanglingLinks) {
  CEnemy* a = SpawnStill();
  a->SpawnChild(kStillBank, kStillIndex, a->x, a->y, 1);
  CEnemy* b = Enemies().objects.back();
  b->SpawnChild(kStillBank, kStillIndex, b->x, b->y, 1);
  b->SpawnChild(kStillBank, kStillIndex, b->x, b->y, 1);
  a->AddRef();  // a count above 1 does not keep an enemy through a clear
  Enemies().Clear();
  EXPECT_EQ(Enemies().Count(), 0u);
  // The list stays usable.
  EXPECT_NE(SpawnStill(), nullptr);
}

class EnemyCull : public EnemyFixture {};

TEST_F(EnemyCull, AnEnemyMoreThan256PixelsOutsideTheViewIsRemovedBeforeItRuns) {
  // The still enemy's box is 24 x 26 around its bottom centre.
  struct Case {
    float x, y;
    bool kept;
  };
  const float l = ViewX(), t = ViewY();
  const Case cases[] = {
      {l - 256.0f - 12.0f, t + 200.0f, true}, {l - 256.0f - 13.0f, t + 200.0f, false},
      {l + 768.0f + 12.0f, t + 200.0f, true}, {l + 768.0f + 13.0f, t + 200.0f, false},
      {l + 200.0f, t - 256.0f + 26.0f, true}, {l + 200.0f, t - 256.0f + 25.0f, false},
      {l + 200.0f, t + 736.0f, true},         {l + 200.0f, t + 737.0f, false},
  };
  std::vector<CEnemy*> enemies;
  for (const Case& c : cases) enemies.push_back(Spawn(kStillBank, kStillIndex, c.x, c.y));
  ASSERT_TRUE(h_.Step());
  ASSERT_EQ(Map().viewX, l);
  ASSERT_EQ(Map().viewY, t);
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    EXPECT_EQ(Alive(enemies[i]), cases[i].kept) << i;
    if (cases[i].kept) {
      EXPECT_EQ(enemies[i]->age, 1) << i;
    }
  }
}

TEST_F(EnemyCull, APatternThatForbidsTheCullKeepsItsEnemyFarAway) {
  EnemyPattern(kStillBank, kStillIndex).flags |= kPatternNeverCulled;
  CEnemy* far = Spawn(kStillBank, kStillIndex, ViewX() - 5000.0f, ViewY() + 5000.0f);
  ASSERT_TRUE(h_.Step(10));
  ASSERT_TRUE(Alive(far));
  EXPECT_EQ(far->age, 10);
}

TEST_F(EnemyFixture, EachUpdateAgesCountsInvincibilityDownAndClearsTheHit) {
  // A type without a routine: it never moves by itself and never dies from damage.
  CEnemy* e = SpawnStill();
  const float x = e->x, y = e->y;
  e->invincible = 3;
  e->hit = 1;
  e->hp = -4;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(e->age, 1);
  EXPECT_EQ(e->invincible, 2);
  EXPECT_EQ(e->hit, 0);
  ASSERT_TRUE(h_.Step(4));
  ASSERT_TRUE(Alive(e));
  EXPECT_EQ(e->age, 5);
  EXPECT_EQ(e->invincible, 0);
  EXPECT_EQ(e->x, x);
  EXPECT_EQ(e->y, y);
  // The move pass adds the velocity after the update pass.
  e->vx = 1.5f;
  e->vy = -2.0f;
  ASSERT_TRUE(h_.Step(2));
  EXPECT_EQ(e->x, x + 3.0f);
  EXPECT_EQ(e->y, y - 4.0f);
}

TEST_F(EnemyFixture, TypesWithoutARoutineRunNothing) {
  // 6 and 7 (bank 0), 113-118 (bank 1), 344 (bank 3); a kind past the table.
  EnemyPattern(kStillBank, kStillIndex + 1).kind = 999;
  EnemyPattern(kStillBank, kStillIndex + 2).kind = -7;
  const int cases[][2] = {{0, 6}, {0, 7}, {1, 13}, {1, 18}, {3, 44}, {3, 45}, {3, 46}};
  std::vector<CEnemy*> enemies;
  float dx = 0.0f;
  for (const auto& c : cases) {
    enemies.push_back(Spawn(c[0], c[1], ViewX() + 300.0f + dx, ViewY() + 100.0f));
    dx += 30.0f;
  }
  ASSERT_TRUE(h_.Step(3));
  for (CEnemy* e : enemies) {
    ASSERT_TRUE(Alive(e)) << e->type;
    EXPECT_EQ(e->age, 3) << e->type;
    EXPECT_EQ(e->vx, 0.0f) << e->type;
    EXPECT_EQ(e->vy, 0.0f) << e->type;
    EXPECT_EQ(e->state, 0) << e->type;
    EXPECT_EQ(e->children.size(), 0u) << e->type;
  }
  EXPECT_EQ(g_World.enemyBulletList->Count(), 0u);
}

// --- Drawing ---

constexpr std::uint32_t kStillColour = 0xFF3CAAB4u;  // the demo bank 3 figures

int CountIn(harness::Harness& h, int x0, int y0, int x1, int y1, std::uint32_t colour) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, 480); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, 640); ++x) n += h.Pixel(x, y) == colour ? 1 : 0;
  return n;
}

class EnemyDraw : public EnemyFixture {
 protected:
  EnemyDraw() { draw_ = true; }
  int FigurePixels(const CEnemy& e) {
    const int sx = static_cast<int>(e.x - Map().scrollX), sy = static_cast<int>(e.y - Map().scrollY);
    return CountIn(h_, sx - 16, sy - 32, sx + 16, sy, kStillColour);
  }
};

TEST_F(EnemyDraw, ThirtyFramesOfInvincibilityHideTheEnemyFiveFramesAtATime) {
  CEnemy* e = SpawnStill();
  ASSERT_TRUE(h_.Step());
  ASSERT_GT(FigurePixels(*e), 200);
  e->invincible = 30;  // as a routine sets it on a hit frame; the update lowers it before the draw
  for (int left = 29; left >= 0; --left) {
    ASSERT_TRUE(h_.Step());
    ASSERT_EQ(e->invincible, left);
    EXPECT_EQ(FigurePixels(*e) == 0, left % 10 >= 5) << left;
  }
  // Five frames (an ordinary enemy's hit) never hide it.
  e->invincible = 5;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(h_.Step());
    EXPECT_GT(FigurePixels(*e), 200);
  }
}

TEST_F(EnemyDraw, BackLayerEnemiesAreDrawnUnderThePlayerAndTheOthersOverHim) {
  // Clear of the status bars on the play field's left edge.
  Player().x = 200.0f;
  ASSERT_TRUE(h_.Step(10));
  Pattern& pattern = EnemyPattern(kStillBank, kStillIndex);
  pattern.flags |= kPatternHarmless;
  CEnemy* e = Spawn(kStillBank, kStillIndex, Player().x, Player().y);
  e->harmful = 0;
  ASSERT_TRUE(h_.Step(3));
  const int front = FigurePixels(*e);
  e->behind = 1;
  ASSERT_TRUE(h_.Step(3));
  const int back = FigurePixels(*e);
  EXPECT_GT(back, 0);
  EXPECT_GT(front, back + 100);
}

TEST_F(EnemyDraw, AFadedEnemyIsDrawnWithItsAlpha) {
  CEnemy* e = SpawnStill();
  e->alpha = 0;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(FigurePixels(*e), 0);
  e->alpha = 255;
  ASSERT_TRUE(h_.Step());
  EXPECT_GT(FigurePixels(*e), 200);
}

}  // namespace

namespace {

using namespace enemy_test;

class EnemySprite : public EnemyDraw {};

TEST_F(EnemySprite, EverySettingOfTheSharedSpriteIsMadeAgainBeforeEachDraw) {
  CEnemy* a = SpawnStill();
  CEnemy* b = SpawnStill(-80.0f);
  ASSERT_EQ(a->frame, b->frame);  // one sprite for every enemy showing the frame
  a->direction = -1;
  a->scale = 2.0f;
  a->angle = 30.0f;
  a->pivotX = 3.0f;
  a->pivotY = 4.0f;
  a->alpha = 128;
  ASSERT_TRUE(h_.Step());
  // b is drawn after a and shows none of a's settings.
  const AnimFrame& shared = *b->frame;
  EXPECT_EQ(shared.scaleX, 1.0f);
  EXPECT_EQ(shared.scaleY, 1.0f);
  EXPECT_EQ(shared.angle, 0.0f);
  EXPECT_EQ(shared.pivotX, 0.0f);
  EXPECT_EQ(shared.quad[0].diffuse, 0xFFFFFFFFu);
  EXPECT_GT(FigurePixels(*b), 200);

  b->Release();
  ASSERT_TRUE(h_.Step());
  ASSERT_FALSE(Alive(b));
  EXPECT_EQ(shared.scaleX, -2.0f);  // mirrored when facing left
  EXPECT_EQ(shared.scaleY, 2.0f);
  EXPECT_EQ(shared.angle, 30.0f);
  EXPECT_EQ(shared.pivotX, 3.0f);
  EXPECT_EQ(shared.pivotY, 4.0f);
  EXPECT_EQ(shared.quad[0].diffuse, 0x80FFFFFFu);
}

TEST_F(EnemySprite, AnAdditiveFrameBlendsAdditivelyAndLeavesNormalBlendingBehind) {
  CEnemy* e = SpawnStill();
  e->frame->additive = 1;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(FigurePixels(*e), 0);  // added to the background, not painted over it
  EXPECT_EQ(CDXDraw::CurrentBlendMode(), 0);
  e->frame->additive = 0;
  ASSERT_TRUE(h_.Step());
  EXPECT_GT(FigurePixels(*e), 200);
}

}  // namespace
