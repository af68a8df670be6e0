#pragma once
// Memory that reads as zeros from the start without anything writing them.
// Fresh memory from the system is zero already, so a block costs nothing
// until its pages are first used: a texture's pixels or a sound buffer's
// samples are then touched once, by whatever fills them, instead of being
// zero-filled first and written over after.
#include <cstddef>

namespace plat {

class ZeroedBlock {
 public:
  ZeroedBlock() = default;
  // Empty (null data, size 0) when the memory cannot be had.
  explicit ZeroedBlock(std::size_t bytes);
  ~ZeroedBlock();
  ZeroedBlock(ZeroedBlock&& other) noexcept;
  ZeroedBlock& operator=(ZeroedBlock&& other) noexcept;
  ZeroedBlock(const ZeroedBlock&) = delete;
  ZeroedBlock& operator=(const ZeroedBlock&) = delete;

  void* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  void Free();
  void* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace plat
