#pragma once
// Locks, auto-reset events and thread priorities.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

// A lock that the holding thread may take again; every lock of the engine is
// one of these because passes re-enter their own lists.
class RecursiveLock {
 public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

// An event that releases exactly one wait per Set and then resets itself.
// Setting it while already set keeps a single pending signal.
class AutoResetEvent {
 public:
  void Set() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      signalled_ = true;
    }
    cond_.notify_one();
  }
  void Wait() {
    std::unique_lock<std::mutex> guard(mutex_);
    cond_.wait(guard, [this] { return signalled_; });
    signalled_ = false;
  }
  // Returns true when signalled, false when the time ran out.
  bool WaitFor(std::uint32_t ms) {
    std::unique_lock<std::mutex> guard(mutex_);
    if (!cond_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return signalled_; })) return false;
    signalled_ = false;
    return true;
  }
  bool IsSet() {
    std::lock_guard<std::mutex> guard(mutex_);
    return signalled_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cond_;
  bool signalled_ = false;
};

enum class ThreadPriority { Idle, Normal, TimeCritical };

// Best effort: raising a priority needs rights a normal user lacks, and a
// refusal leaves the thread as it is.
void SetCurrentThreadPriority(ThreadPriority priority);

// Names the calling thread as tools that list a process's threads show it
// (top -H, /proc/<pid>/task/*/comm); the system keeps 15 characters.
void SetCurrentThreadName(const char* name);

}  // namespace plat
