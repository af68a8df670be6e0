#pragma once
// Writes the installer's delta streams: commands packed as bits, most
// significant first, numbers in 7-bit groups each followed by a continuation
// bit. Lives with the table generator; the installer itself only decodes.
#include <cstdint>
#include <span>
#include <vector>

#include "patcher/bit_io.h"

class DeltaWriter {
 public:
  DeltaWriter();
  ~DeltaWriter();
  DeltaWriter(const DeltaWriter&) = delete;
  DeltaWriter& operator=(const DeltaWriter&) = delete;

  void literal(std::span<const uint8_t> bytes);
  void copy(uint32_t position, uint32_t length);
  void end();
  void varint(uint32_t value);
  // Any bits at all, for building broken streams in tests.
  void raw_bits(int n, uint32_t value);
  // Pads with zero bits to a whole byte and returns the stream.
  std::vector<uint8_t> finish();

 private:
  Stream* stream_;
  BitWriter* bits_;
  int pending_ = 0;  // bits written since the last whole byte
};

// A stream that rebuilds `target` from `source`: greedy matches against the
// source and the output produced so far, literal runs in between, and an end
// command.
std::vector<uint8_t> encode_delta(std::span<const uint8_t> source, std::span<const uint8_t> target);
