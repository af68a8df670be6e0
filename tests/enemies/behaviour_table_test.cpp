// The table from behaviour type to routine: types that run nothing, and the
// types that share one routine.
#include <gtest/gtest.h>

#include <string>

#include "enemies/behaviour_table.h"

namespace {

// Mixes types with no routine and values outside the table, such as -1 and 32767, all expecting
// null.
TEST(BehaviourTable, TypesWithoutARoutineRunNothing) {
  for (const int type : {6, 7, 113, 114, 115, 116, 117, 118, 344, -1, 353, 1000, 32767}) {
    EXPECT_EQ(FindBehaviour(type), nullptr) << type;
  }
}

TEST(BehaviourTable, SharedRoutinesAreOneRoutine) {
  ASSERT_NE(FindBehaviour(24), nullptr);
  // Shared types must return the very same pointer as their base type, not just an equivalent
  // routine.
  for (const int type : {34, 35, 36, 37, 38}) EXPECT_EQ(FindBehaviour(type), FindBehaviour(24)) << type;
  for (const int type : {318, 319, 320}) EXPECT_EQ(FindBehaviour(type), FindBehaviour(317)) << type;
  EXPECT_EQ(FindBehaviour(345), FindBehaviour(338));
}

TEST(BehaviourTable, EveryRowSaysWhatItIs) {
  // Only types that have a row are checked; each row must carry its own type and a description
  // longer than three characters.
  for (int type = 0; type < kBehaviourTypes; ++type) {
    if (const BehaviourRow* row = FindBehaviourRow(type)) {
      EXPECT_EQ(row->type, type);
      ASSERT_NE(row->what, nullptr);
      EXPECT_GT(std::string(row->what).size(), 3u) << type;
    }
  }
}

}  // namespace
