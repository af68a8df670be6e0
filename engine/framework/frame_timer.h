#pragma once
// Paces the game: a time-critical thread signals every registered waiter once
// per period (16 ms, at most 62.5 frames per second). Waiters are auto-reset
// events, so at most one tick is ever pending and missed ticks are not made up.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <thread>

#include "engine/util/critical_section.h"
#include "platform/sync.h"

using WaiterEvent = plat::AutoResetEvent*;

class CFrameTimer {
 public:
  CFrameTimer();
  ~CFrameTimer();
  CFrameTimer(const CFrameTimer&) = delete;
  CFrameTimer& operator=(const CFrameTimer&) = delete;

  WaiterEvent AddWaiter();
  // Blocks until the next tick of a registered event (at once when one is
  // pending); returns 0 at once for an unregistered event. Always 0.
  int Wait(WaiterEvent event);
  void SetPeriod(int ms);
  // Signals, closes and forgets the event; 0 when it was not registered.
  int RemoveWaiter(WaiterEvent event);

  std::uint32_t Period() const { return periodMs_.load(); }

  // Tests and scripted runs step frames as fast as they like: Wait returns at
  // once for every registered waiter.
  void SetNoWait(bool noWait) { noWait_ = noWait; }
  bool NoWait() const { return noWait_; }

 private:
  void ThreadProc();

  CCriticalSection lock_;
  plat::AutoResetEvent tickEvent_;  // never set: each wait lasts the full period
  std::atomic<std::uint32_t> periodMs_{16};
  // Shared so a wait in progress keeps its event alive through a removal.
  std::list<std::shared_ptr<plat::AutoResetEvent>> waiters_;
  std::atomic<bool> running_{true};
  std::atomic<bool> noWait_{false};
  std::thread thread_;
};

extern CFrameTimer g_FrameTimer;
