#include "platform/zeroed_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace plat {
namespace {

// Large blocks are mapped straight from the system and asked for huge pages,
// so filling one takes a page fault per 2 MiB rather than per 4 KiB; on a
// virtual machine those faults are most of what filling costs. Smaller ones
// come from calloc, which hands out fresh memory without clearing it again.
// Under AddressSanitizer every block comes from calloc, so a read past the
// end is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define PLAT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLAT_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(PLAT_ADDRESS_SANITIZER)
constexpr std::size_t kMapFrom = SIZE_MAX;
#else
constexpr std::size_t kMapFrom = std::size_t{2} << 20;
#endif

}  // namespace

ZeroedBlock::ZeroedBlock(std::size_t bytes) {
  if (bytes == 0) return;
  if (bytes >= kMapFrom) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return;
    (void)::madvise(block, bytes, MADV_HUGEPAGE);  // a hint only: the block works without it
    data_ = block;
    mapped_ = true;
  } else {
    data_ = std::calloc(bytes, 1);
    if (!data_) return;
  }
  size_ = bytes;
}

ZeroedBlock::~ZeroedBlock() { Free(); }

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept {
  if (this != &other) {
    Free();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

void ZeroedBlock::Free() {
  if (mapped_) {
    ::munmap(data_, size_);
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

}  // namespace plat
