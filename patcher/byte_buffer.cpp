#include "patcher/byte_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

// Large buffers are mapped straight from the system and asked for huge pages:
// a 32 MiB pack then takes sixteen page faults instead of eight thousand,
// which on a virtual machine is most of the time a patch takes. Under
// AddressSanitizer every buffer comes from the allocator instead, so a read
// past the end is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define PATCHER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PATCHER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(PATCHER_ADDRESS_SANITIZER)
constexpr size_t kMapFrom = SIZE_MAX;
#else
constexpr size_t kMapFrom = size_t{2} << 20;
#endif

}  // namespace

std::optional<ByteBuffer> ByteBuffer::allocate(size_t size) {
  ByteBuffer buffer;
  buffer.size_ = size;
  if (size >= kMapFrom) {
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return std::nullopt;
    (void)::madvise(block, size, MADV_HUGEPAGE);  // only a hint: without it the buffer still works
    buffer.bytes_ = static_cast<uint8_t*>(block);
    buffer.mapped_ = true;
    return buffer;
  }
  // new[] of a plain type without an initialiser leaves the bytes as they are.
  buffer.bytes_ = new (std::nothrow) uint8_t[size == 0 ? 1 : size];
  if (buffer.bytes_ == nullptr) return std::nullopt;
  return buffer;
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept : bytes_(other.bytes_), size_(other.size_), mapped_(other.mapped_) {
  other.bytes_ = nullptr;
  other.size_ = 0;
  other.mapped_ = false;
}

ByteBuffer::~ByteBuffer() {
  if (bytes_ == nullptr) return;
  if (mapped_) {
    ::munmap(bytes_, size_);
  } else {
    delete[] bytes_;
  }
}
