/*
 * Exercises CHandleMgr and Handle. A handle's value holds the slot index in its low 16 bits and a
 * magic number above them, and every table takes its magics from one global counter,
 * g_HandleMagic. The fixture zeroes that counter before each test, so the first handle drawn gets
 * magic 1 and the values below are fixed. Freed slots are reused last-freed-first with a fresh
 * magic, which turns older handles to the slot stale.
 */
#include <gtest/gtest.h>

#include "engine/files/handle.h"

namespace {

class HandleTest : public ::testing::Test {
 protected:
  // Without this reset the magics expected below would depend on how many handles earlier tests
  // drew.
  void SetUp() override { g_HandleMagic = 0; }
};

TEST_F(HandleTest, FirstHandleHasIndexZeroAndMagicOne) {
  CHandleMgr<int> table;
  Handle h;
  int* slot = table.Acquire(h);
  ASSERT_NE(slot, nullptr);
  // 65536 is magic 1 shifted up 16 bits, with index 0 below it.
  EXPECT_EQ(h.Get(), 65536u);
  EXPECT_EQ(h.GetIndex(), 0);
  EXPECT_EQ(h.GetMagic(), 1);
  EXPECT_FALSE(h.IsNull());
}

TEST_F(HandleTest, ReusedSlotGetsFreshMagicAndOldHandleGoesStale) {
  CHandleMgr<int> table;
  Handle first;
  *table.Acquire(first) = 7;
  table.Release(first);
  Handle second;
  int* slot = table.Acquire(second);
  EXPECT_EQ(second.GetIndex(), 0);
  EXPECT_EQ(second.GetMagic(), 2);
  EXPECT_EQ(*slot, 7);  // the element is not cleared on reuse
  EXPECT_EQ(table.Dereference(first), nullptr);
  EXPECT_EQ(table.Dereference(second), slot);
}

TEST_F(HandleTest, SlotsAreReusedLastFreedFirst) {
  CHandleMgr<int> table;
  Handle h[6];
  for (auto& handle : h) table.Acquire(handle);
  table.Release(h[3]);
  table.Release(h[5]);
  Handle a, b;
  table.Acquire(a);
  table.Acquire(b);
  EXPECT_EQ(a.GetIndex(), 5);
  EXPECT_EQ(b.GetIndex(), 3);
}

TEST_F(HandleTest, NullStaleDoubleAndForeignHandlesAreTurnedAway) {
  CHandleMgr<int> table;
  CHandleMgr<int> other;
  Handle mine, theirs;
  table.Acquire(mine);
  other.Acquire(theirs);  // index 0 in its own table, another magic
  EXPECT_EQ(table.Dereference(theirs), nullptr);
  EXPECT_EQ(table.Dereference(Handle()), nullptr);
  table.Release(Handle());
  table.Release(theirs);
  EXPECT_NE(table.Dereference(mine), nullptr);

  table.Release(mine);
  table.Release(mine);  // the second release frees nothing
  Handle a, b;
  table.Acquire(a);
  table.Acquire(b);
  // Had the double release freed slot 0 twice, both acquires would get index 0.
  EXPECT_NE(a.GetIndex(), b.GetIndex());
  // An index past the end is not live either.
  EXPECT_EQ(table.Dereference(Handle((5u << 16) | 40u)), nullptr);
}

TEST_F(HandleTest, SharedMagicCounterWrapsToOne) {
  CHandleMgr<int> a;
  CHandleMgr<int> b;
  Handle h;
  a.Acquire(h);
  b.Acquire(h);
  EXPECT_EQ(h.GetMagic(), 2);  // both tables draw from one counter
  // Two below the top, so the next acquire shows 65535 and the one after wraps.
  g_HandleMagic = 65534;
  a.Acquire(h);
  EXPECT_EQ(h.GetMagic(), 65535);
  a.Acquire(h);
  // After 65535 the counter comes back to 1, not 0, so the wrapped handle is still not null.
  EXPECT_EQ(h.GetMagic(), 1);
  EXPECT_FALSE(h.IsNull());
}
}  // namespace
