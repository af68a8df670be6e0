#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/objects/ref_counted.h"
#include "game/world/object_list.h"

namespace {

// A list element whose routine is set by the test; it records its runs and
// its deletion, so a deleted object that keeps running is caught (ASan too).
struct Probe : CRefCounted {
  std::string name;
  std::function<void(Probe&)> routine;
  std::vector<std::string>* log = nullptr;
  ~Probe() {
    if (log) log->push_back("delete " + name);
  }
};

class ProbeList : public CObjectList<Probe> {
 public:
  std::vector<std::string> log;

  // The objects log into this list's own log, so they go before it does.
  ~ProbeList() override { Clear(); }

  Probe* Spawn(const std::string& name, std::function<void(Probe&)> routine = {}) {
    auto probe = std::make_unique<Probe>();
    probe->name = name;
    probe->routine = std::move(routine);
    probe->log = &log;
    return Append(std::move(probe));
  }
  void UpdateAll() {
    Pass([this](Probe& p) {
      log.push_back("run " + p.name);
      if (p.routine) p.routine(p);
    });
  }
};

using Log = std::vector<std::string>;

TEST(ObjectList, ObjectsSpawnedDuringAPassRunInThatPass) {
  ProbeList list;
  list.Spawn("a", [&](Probe&) { list.Spawn("child"); });
  list.UpdateAll();
  EXPECT_EQ(list.log, (Log{"run a", "run child"}));
  EXPECT_EQ(list.Count(), 2u);
}

TEST(ObjectList, SelfReleaseDeletesAfterTheRoutineReturnsAndANewSpawnRunsLaterInThePass) {
  ProbeList list;
  list.Spawn("old", [&](Probe& self) {
    self.Release();
    // The object is still usable until its routine returns.
    list.Spawn("new");
    self.name = "old'";
  });
  list.Spawn("second");
  list.UpdateAll();
  EXPECT_EQ(list.log, (Log{"run old", "delete old'", "run second", "run new"}));
  EXPECT_EQ(list.Count(), 2u);
}

TEST(ObjectList, AnObjectReleasedByAnotherRunsOnceMoreAndIsDeletedByItsOwnNextStep) {
  // Released after its step in this pass: it waits at count 0 for the next
  // pass, runs once more there and goes.
  {
    ProbeList list;
    Probe* early = list.Spawn("early");
    list.Spawn("killer", [&, done = false](Probe&) mutable {
      if (!done) early->Release();
      done = true;
    });
    list.UpdateAll();
    EXPECT_EQ(early->count, 0);
    EXPECT_EQ(list.Count(), 2u);
    list.UpdateAll();
    EXPECT_EQ(list.log, (Log{"run early", "run killer", "run early", "delete early", "run killer"}));
  }
  // Released before its step: it runs once in this pass and goes in it.
  {
    ProbeList list;
    Probe* late = nullptr;
    list.Spawn("killer", [&](Probe&) {
      if (late) late->Release();
      late = nullptr;
    });
    late = list.Spawn("late");
    list.UpdateAll();
    EXPECT_EQ(list.log, (Log{"run killer", "run late", "delete late"}));
    EXPECT_EQ(list.Count(), 1u);
  }
}

TEST(ObjectList, ReleasingTwiceDeletesOnceAndNeverLeavesAnObjectRunning) {
  // Two releases in one step.
  {
    ProbeList list;
    list.Spawn("twice", [](Probe& self) {
      self.Release();
      self.Release();
    });
    list.UpdateAll();
    list.UpdateAll();
    EXPECT_EQ(list.log, (Log{"run twice", "delete twice"}));
    EXPECT_EQ(list.Count(), 0u);
  }
  // Released by its parent, then by itself in its last run (count -1).
  {
    ProbeList list;
    Probe* child = list.Spawn("child", [](Probe& self) { self.Release(); });
    child->Release();
    list.UpdateAll();
    list.UpdateAll();
    EXPECT_EQ(list.log, (Log{"run child", "delete child"}));
    EXPECT_EQ(list.Count(), 0u);
  }
}

TEST(ObjectList, ClearDeletesEveryObjectWhateverItsCountAndTheListStaysUsable) {
  ProbeList list;
  list.Spawn("one");
  list.Spawn("zero")->Release();
  Probe* minus = list.Spawn("minus");
  minus->Release();
  minus->Release();
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.log, (Log{"delete one", "delete zero", "delete minus"}));
  list.log.clear();
  list.Spawn("after");
  list.UpdateAll();
  EXPECT_EQ(list.log, (Log{"run after"}));
}

TEST(ObjectList, ClearFromInsideAPassDeletesTheRunningObjectOnlyAfterItsRoutine) {
  ProbeList list;
  list.Spawn("clearer", [&](Probe& self) {
    list.Clear();
    self.name = "clearer'";  // still alive until the routine returns
    list.Spawn("reborn");
  });
  list.Spawn("victim");
  list.UpdateAll();
  EXPECT_EQ(list.log, (Log{"run clearer", "delete victim", "delete clearer'", "run reborn"}));
  EXPECT_EQ(list.Count(), 1u);
}

TEST(ObjectList, DestroyingAListDeletesItsObjects) {
  Log log;
  {
    ProbeList list;
    list.Spawn("a")->log = &log;
    list.Spawn("b")->log = &log;
  }
  EXPECT_EQ(log, (Log{"delete a", "delete b"}));
}

TEST(ObjectList, TheLockIsReentrantOnItsThreadAndExcludesOthers) {
  ProbeList list;
  list.Lock();
  list.Lock();  // a routine spawning into the list it walks takes it again
  list.Spawn("inside");
  std::atomic<bool> entered{false};
  std::thread other([&] {
    list.Lock();
    entered = true;
    list.Unlock();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(entered.load());
  list.Unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entered.load());
  list.Unlock();
  other.join();
  EXPECT_TRUE(entered.load());
}

}  // namespace

namespace {

TEST(ObjectList, APassRunFromInsideAPassLeavesTheRunningObjectToTheOuterPass) {
  ProbeList list;
  bool inner = false;
  list.Spawn("outer", [&](Probe& self) {
    if (inner) return;
    inner = true;
    self.Release();
    self.Release();    // now at 0 while its routine runs
    list.UpdateAll();  // the inner pass must not delete it under the outer one
    self.name = "outer'";
  });
  list.UpdateAll();
  EXPECT_EQ(list.log, (Log{"run outer", "run outer", "delete outer'"}));
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
