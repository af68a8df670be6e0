#pragma once
// Resource handles: a 16-bit slot index and a 16-bit check number ("magic").
// One counter issues the magics of every table, so a stale handle, or a handle
// of another table, is recognised instead of reaching a new occupant.
#include <cstdint>
#include <vector>

// Shared by every handle table; runs 1..65535 and wraps to 1, never issuing 0.
extern std::uint32_t g_HandleMagic;

class Handle {
 public:
  Handle() = default;
  Handle(std::uint32_t raw) : value_(raw) {}  // NOLINT: raw values convert freely
  Handle& operator=(std::uint32_t raw) {
    value_ = raw;
    return *this;
  }

  void Init(std::uint16_t index) {
    if (++g_HandleMagic > 0xFFFFu) g_HandleMagic = 1;
    value_ = (g_HandleMagic << 16) | index;
  }
  void Reset() { value_ = 0; }
  bool IsNull() const { return value_ == 0; }
  std::uint32_t Get() const { return value_; }
  std::uint16_t GetIndex() const { return static_cast<std::uint16_t>(value_ & 0xFFFFu); }
  std::uint16_t GetMagic() const { return static_cast<std::uint16_t>(value_ >> 16); }

  bool operator==(const Handle& other) const { return value_ == other.value_; }
  bool operator!=(const Handle& other) const { return value_ != other.value_; }

 private:
  std::uint32_t value_ = 0;
};

// A table of slots addressed by handles. It owns neither the objects nor the
// system resources in its slots; its owner creates and destroys them.
template <typename T>
class CHandleMgr {
 public:
  static constexpr std::size_t kMaxSlots = 0x10000;

  // Takes a slot (the one freed last, else a new one), writes its fresh handle
  // into `handle` and returns the slot's element for the caller to fill. A
  // reused element still holds what its previous owner left. Returns null and
  // a null handle when all 65536 slots are live.
  T* Acquire(Handle& handle) {
    std::uint16_t index;
    if (freeSlots_.empty()) {
      if (elements_.size() >= kMaxSlots) {
        handle.Reset();
        return nullptr;
      }
      index = static_cast<std::uint16_t>(elements_.size());
      handle.Init(index);
      elements_.push_back(T{});
      magics_.push_back(handle.GetMagic());
    } else {
      index = freeSlots_.back();
      handle.Init(index);
      freeSlots_.pop_back();
      magics_[index] = handle.GetMagic();
    }
    return &elements_[index];
  }

  // Frees the slot of a live handle; anything else releases nothing.
  void Release(Handle handle) {
    if (!IsLive(handle)) return;
    const std::uint16_t index = handle.GetIndex();
    magics_[index] = 0;
    freeSlots_.push_back(index);
  }

  T* Dereference(Handle handle) { return IsLive(handle) ? &elements_[handle.GetIndex()] : nullptr; }
  const T* Dereference(Handle handle) const { return IsLive(handle) ? &elements_[handle.GetIndex()] : nullptr; }

  std::size_t SlotCount() const { return elements_.size(); }

  // Calls f(handle, element) for every live slot (used by owners releasing all).
  template <typename F>
  void ForEachLive(F&& f) {
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      if (magics_[i] != 0) f(Handle((magics_[i] << 16) | static_cast<std::uint32_t>(i)), elements_[i]);
    }
  }

 private:
  bool IsLive(Handle handle) const {
    if (handle.IsNull()) return false;
    const std::uint16_t index = handle.GetIndex();
    return index < magics_.size() && magics_[index] != 0 && magics_[index] == handle.GetMagic();
  }

  std::vector<T> elements_;
  std::vector<std::uint32_t> magics_;
  std::vector<std::uint16_t> freeSlots_;
};
