#pragma once
// The pack format's scrambling, shared by the reader, the writer and the tools.
// Changing any constant here makes every existing pack unreadable; the golden
// pack under tests/data/ holds them in place.
#include <cstddef>
#include <cstdint>
#include <span>

namespace pack_format {

// Directory key stream: key and step both start at kKeyStart; after each
// byte key += step, step += kStepIncrement (both mod 256).
inline constexpr std::uint8_t kKeyStart = 0x6D;
inline constexpr std::uint8_t kStepIncrement = 0x3B;
// Entry data key: ((offset >> kDataKeyShift) | kDataKeyMask) & 0xFF.
inline constexpr unsigned kDataKeyShift = 3;
inline constexpr std::uint8_t kDataKeyMask = 0x25;

inline constexpr std::size_t kNameBytes = 260;    // NUL-terminated, so at most 259 characters
inline constexpr std::size_t kRecordBytes = 268;  // name, u32 size, u32 offset
inline constexpr std::size_t kCountBytes = 2;
inline constexpr std::size_t kMaxEntries = 0xFFFF;

// XOR with the directory key stream; scrambling and unscrambling are the same.
// The stream starts afresh for every call, so pass the whole directory at once.
inline void ScrambleDirectory(std::span<std::uint8_t> bytes) {
  std::uint8_t key = kKeyStart;
  std::uint8_t step = kKeyStart;
  for (std::uint8_t& b : bytes) {
    b = static_cast<std::uint8_t>(b ^ key);
    key = static_cast<std::uint8_t>(key + step);
    step = static_cast<std::uint8_t>(step + kStepIncrement);
  }
}

inline std::uint8_t DataKey(std::uint32_t entryOffset) {
  return static_cast<std::uint8_t>(((entryOffset >> kDataKeyShift) | kDataKeyMask) & 0xFFu);
}

inline void ScrambleData(std::span<std::uint8_t> bytes, std::uint8_t key) {
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(b ^ key);
}

}  // namespace pack_format
