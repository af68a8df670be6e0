#pragma once
// Little-endian reading and writing of file bytes.
//
// ByteReader is a bounds-checked cursor: once a read or a skip runs past the
// end the reader stays failed and every later read yields zero, so a parser
// can read a whole record and test ok() once. ByteWriter appends to a buffer
// of its own, which grows as it is written and so has no end to run past.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }
  std::size_t position() const { return pos_; }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::int16_t I16() { return static_cast<std::int16_t>(Take(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(Take(4)); }

  // Copies n raw bytes; on a short read copies nothing and fails.
  bool Bytes(void* out, std::size_t n) {
    if (!Has(n)) return false;
    if (n) std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  // Steps over n bytes; a step past the end fails.
  bool Skip(std::size_t n) {
    if (!Has(n)) return false;
    pos_ += n;
    return true;
  }
  // Reads text.size() bytes: true when they spell `text` ("RIFF"). A
  // mismatch is no failure of the reader; a short read is.
  bool Expect(std::string_view text) {
    if (!Has(text.size())) return false;
    const bool same = text.empty() || std::memcmp(bytes_.data() + pos_, text.data(), text.size()) == 0;
    pos_ += text.size();
    return same;
  }

 private:
  bool Has(std::size_t n) {
    if (ok_ && n <= bytes_.size() - pos_) return true;
    ok_ = false;
    return false;
  }
  std::uint64_t Take(std::size_t n) {
    if (!Has(n)) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) value |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += n;
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  ByteWriter() = default;
  // Room for `expected` bytes, so a writer of a known size never reallocates.
  explicit ByteWriter(std::size_t expected) { bytes_.reserve(expected); }

  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v) { Append(v, 2); }
  void I16(std::int16_t v) { Append(static_cast<std::uint16_t>(v), 2); }
  void U32(std::uint32_t v) { Append(v, 4); }
  void I32(std::int32_t v) { Append(static_cast<std::uint32_t>(v), 4); }
  // Any integer in its own width: an std::int16_t takes two bytes.
  template <std::integral T>
  void Put(T v) {
    Append(static_cast<std::make_unsigned_t<T>>(v), sizeof(T));
  }

  // Byte by byte: g++ 12 at -O2 reports a false overflow for a range insert
  // into a vector.
  void Bytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) bytes_.push_back(b);
  }
  // The characters of `text` without a terminator ("RIFF").
  void Text(std::string_view text) {
    for (const char c : text) bytes_.push_back(static_cast<std::uint8_t>(c));
  }
  void Zeros(std::size_t n) { bytes_.resize(bytes_.size() + n, 0); }

  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  void Append(std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

  std::vector<std::uint8_t> bytes_;
};
