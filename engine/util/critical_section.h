#pragma once
// The one lock type of the program. Re-entrant: a list pass spawns into the
// list it walks, and a frame re-takes the device lock inside itself.
#include <atomic>
#include <thread>

#include "platform/sync.h"

class CCriticalSection {
 public:
  CCriticalSection() = default;
  virtual ~CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Enter() {
    lock_.Lock();
    if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  void Leave() {
    if (--depth_ == 0) owner_.store(std::thread::id(), std::memory_order_relaxed);
    lock_.Unlock();
  }
  // True on the thread that holds the lock (lock-order checks and tests).
  bool IsHeldByCurrentThread() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

 private:
  plat::RecursiveLock lock_;
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;  // only touched by the holder
};

// Holds a lock for a scope, so an exception (an allocation failure in a scene
// constructor) cannot leave it taken.
class CLockGuard {
 public:
  explicit CLockGuard(CCriticalSection& lock) : lock_(lock) { lock_.Enter(); }
  ~CLockGuard() { lock_.Leave(); }
  CLockGuard(const CLockGuard&) = delete;
  CLockGuard& operator=(const CLockGuard&) = delete;

 private:
  CCriticalSection& lock_;
};
