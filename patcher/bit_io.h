#pragma once
// Bits taken from (or given to) a stream most significant first. One record
// serves as reader and writer; the installer itself only reads.
#include <cstdint>

#include "patcher/stream.h"

struct BitReader {
  uint64_t accumulator;  // wider than any request, so no shift can overflow
  int bit_count;
  Stream* stream;
};
using BitWriter = BitReader;

constexpr int kBitReaderMaxBits = 24;

BitReader* bit_io_new(Stream* stream);
void bit_io_free(BitReader* bits);

// 0 or 1; -1 at the end of the data.
int bit_reader_get_bit(BitReader* bits);
// The next n bits (1..24) as a number, first bit most significant; -1 when the
// data ends first or n is out of range.
int32_t bit_reader_get_bits(BitReader* bits, int n);

// 0 on success, -1 when the stream refuses a byte.
int bit_writer_put_bit(BitWriter* bits, int bit);
int bit_writer_put_bits(BitWriter* bits, int n, uint32_t value);
// Writes a pending partial byte as the LOW bits of one byte. That is not what
// the reader expects back; encoders pad with zero bits to a byte boundary
// instead of relying on it.
int bit_writer_flush(BitWriter* bits);
