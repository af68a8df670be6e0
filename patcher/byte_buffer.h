#pragma once
// A block of bytes left as the system gives them, for buffers that a read or
// a decode overwrites completely before anything looks at them: nothing is
// zero-filled only to be written over.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class ByteBuffer {
 public:
  // Nothing when the memory cannot be had.
  static std::optional<ByteBuffer> allocate(size_t size);
  ~ByteBuffer();
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&&) = delete;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  uint8_t* data() const { return bytes_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<uint8_t> bytes() const { return {bytes_, size_}; }

 private:
  ByteBuffer() = default;
  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};
