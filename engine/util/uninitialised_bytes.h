#pragma once
// A byte vector whose growth leaves the new bytes as they are instead of
// zero-filling them, for buffers a decoder writes completely before anyone
// reads them. Whoever grows one must write every new byte.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class CUninitialisedAllocator : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = CUninitialisedAllocator<U>;
  };
  CUninitialisedAllocator() = default;
  template <typename U>
  CUninitialisedAllocator(const CUninitialisedAllocator<U>&) noexcept {}

  // Growth without a value: default-initialised, which for bytes is nothing.
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using UninitialisedBytes = std::vector<std::uint8_t, CUninitialisedAllocator<std::uint8_t>>;
