#pragma once
// The one lock type of the program. Re-entrant: a list pass spawns into the
// list it walks, and a frame re-takes the device lock inside itself.
#include "platform/sync.h"

class CCriticalSection {
 public:
  CCriticalSection() = default;
  virtual ~CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Enter() { lock_.Lock(); }
  void Leave() { lock_.Unlock(); }

 private:
  plat::RecursiveLock lock_;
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
