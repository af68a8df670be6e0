/*
 * Runs a ticking thread that, once per period, sets every registered auto-reset event under the
 * lock, while game loops block in Wait on their own event. Waiters are held as shared pointers so
 * one can be looked up under the lock and waited on outside it. The destructor stops and joins the
 * thread before releasing and clearing the remaining waiters.
 */
#include "engine/framework/frame_timer.h"

#include "platform/system.h"

CFrameTimer::CFrameTimer() {
  plat::RequestTimerResolution1ms();
  thread_ = std::thread([this] {
    plat::SetCurrentThreadName("frame-timer");
    plat::SetCurrentThreadPriority(plat::ThreadPriority::TimeCritical);
    ThreadProc();
  });
}

CFrameTimer::~CFrameTimer() {
  running_ = false;
  tickEvent_.Set();  // cut the current period short so the thread ends at once
  if (thread_.joinable()) thread_.join();
  CLockGuard guard(lock_);
  for (auto& waiter : waiters_) waiter->Set();  // releases anyone still blocked
  waiters_.clear();
}

void CFrameTimer::ThreadProc() {
  while (running_) {
    tickEvent_.WaitFor(periodMs_);
    CLockGuard guard(lock_);
    for (auto& waiter : waiters_) waiter->Set();
  }
}

WaiterEvent CFrameTimer::AddWaiter() {
  CLockGuard guard(lock_);
  waiters_.push_back(std::make_shared<plat::AutoResetEvent>());
  return waiters_.back().get();
}

int CFrameTimer::Wait(WaiterEvent event) {
  // Copying the shared pointer under the lock and blocking outside it lets the ticking thread keep
  // taking the lock, and keeps the event alive if RemoveWaiter erases it meanwhile.
  std::shared_ptr<plat::AutoResetEvent> registered;
  {
    CLockGuard guard(lock_);
    for (auto& waiter : waiters_) {
      if (waiter.get() == event) registered = waiter;
    }
  }
  if (registered && !noWait_) registered->Wait();
  return 0;
}

// Negative values are stored as 0; for example, SetPeriod(-5) makes Period() return 0.
void CFrameTimer::SetPeriod(int ms) { periodMs_ = ms < 0 ? 0u : static_cast<std::uint32_t>(ms); }

int CFrameTimer::RemoveWaiter(WaiterEvent event) {
  CLockGuard guard(lock_);
  for (auto it = waiters_.begin(); it != waiters_.end(); ++it) {
    if (it->get() == event) {
      (*it)->Set();
      waiters_.erase(it);
      return 1;
    }
  }
  return 0;
}
