#pragma once
// The reference count at the head of every play object. Releasing never
// deletes: the list pass that runs the object deletes it once its count has
// fallen to zero, after its routine has returned.
#include <cstdint>

class CRefCounted {
 public:
  CRefCounted() = default;

  std::int32_t AddRef() { return ++count; }
  std::int32_t Release() { return --count; }

  std::int32_t count = 1;
};
