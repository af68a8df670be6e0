#pragma once
// A locked list of reference-counted play objects, walked once per frame by
// passes. The list owns its objects. A pass keeps each object alive around its
// routine with the reference count and deletes it afterwards once the count
// has fallen to zero or below, so an object released twice is still deleted
// once and never lingers.
#include <cstddef>
#include <list>
#include <memory>
#include <vector>

#include "engine/util/critical_section.h"

template <typename T>
class CObjectList {
 public:
  CObjectList() = default;
  virtual ~CObjectList() { Clear(); }
  CObjectList(const CObjectList&) = delete;
  CObjectList& operator=(const CObjectList&) = delete;

  // Re-entrant on the owning thread: routines spawn into the list being walked.
  void Lock() { lock.Enter(); }
  void Unlock() { lock.Leave(); }

  // Deletes every object whatever its count. An object whose routine is
  // running at that moment (a clear from inside a pass) is deleted by the pass
  // once its routine returns.
  void Clear() {
    Guard guard(*this);
    for (auto it = objects.begin(); it != objects.end();) {
      if (MarkIfRunning(*it)) {
        ++it;
        continue;
      }
      delete *it;
      it = objects.erase(it);
    }
  }

  std::size_t Count() const { return objects.size(); }

  // In insertion order; walk it only while holding the lock.
  std::list<T*> objects;
  CCriticalSection lock;

 protected:
  // Lists that spawn into each other must nest their locks in one order: a
  // list given an outer lock takes it before its own in its passes, spawns
  // and clears. The lock is looked up each time, as its list may be remade.
  using OuterLock = CCriticalSection* (*)();
  void TakeFirst(OuterLock outer) { outer_ = outer; }

  class Guard {
   public:
    explicit Guard(CObjectList& list) : outer_(list.outer_ ? list.outer_() : nullptr), inner_(list.lock) {
      if (outer_) outer_->Enter();
      inner_.Enter();
    }
    ~Guard() {
      inner_.Leave();
      if (outer_) outer_->Leave();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    CCriticalSection* outer_;
    CCriticalSection& inner_;
  };

  // Appends an object made by a Spawn operation (its count is 1).
  T* Append(std::unique_ptr<T> object) {
    Guard guard(*this);
    objects.push_back(object.get());
    return object.release();
  }

  // One list pass: every object, including those appended while the pass
  // runs, gets routine(object) between an AddRef and a Release.
  template <typename Routine>
  void Pass(Routine&& routine) {
    Guard guard(*this);
    for (auto it = objects.begin(); it != objects.end();) {
      T* object = *it;
      object->AddRef();
      running_.push_back({object, false});
      routine(*object);
      const bool cleared = running_.back().cleared;
      running_.pop_back();
      const bool dead = object->Release() <= 0 || cleared;
      // A pass run from inside another pass of this list leaves an object the
      // outer pass is still running to that pass.
      if (dead && !MarkIfRunning(object)) {
        delete object;
        it = objects.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Running {
    T* object;
    bool cleared;
  };

  bool MarkIfRunning(T* object) {
    bool found = false;
    for (auto& entry : running_) {
      if (entry.object == object) {
        entry.cleared = true;
        found = true;
      }
    }
    return found;
  }

  // Objects whose routine is on the stack, innermost last.
  std::vector<Running> running_;
  OuterLock outer_ = nullptr;
};
