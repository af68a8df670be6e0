/*
 * Reading and writing both go most significant bit first, through an accumulator that keeps only
 * the bits not yet handed out or not yet written; bit_count says how many there are. The reader
 * pulls whole bytes from the stream as needed, and the writer emits one byte for each eight bits.
 */
#include "patcher/bit_io.h"

#include <new>

// Returns null when allocation fails.
BitReader* bit_io_new(Stream* stream) { return new (std::nothrow) BitReader{0, 0, stream}; }

void bit_io_free(BitReader* bits) { delete bits; }

int bit_reader_get_bit(BitReader* bits) {
  if (bits->bit_count == 0) {
    const int byte = stream_getc(bits->stream);
    if (byte < 0) return -1;
    bits->accumulator = static_cast<uint64_t>(byte);
    bits->bit_count = 8;
  }
  // For example, with the byte 0xB4 and a count of 8, the count drops to 7 and bit 7 gives 1. The
  // mask then keeps the low 7 bits, 0x34.
  bits->bit_count -= 1;
  const int bit = static_cast<int>((bits->accumulator >> bits->bit_count) & 1u);
  bits->accumulator &= (uint64_t{1} << bits->bit_count) - 1;
  return bit;
}

int32_t bit_reader_get_bits(BitReader* bits, int n) {
  // With at most 7 leftover bits plus whole bytes, a request of up to 24 bits needs at most 31
  // accumulator bits.
  if (n < 1 || n > kBitReaderMaxBits) return -1;
  while (bits->bit_count < n) {
    const int byte = stream_getc(bits->stream);
    if (byte < 0) return -1;
    bits->accumulator = (bits->accumulator << 8) | static_cast<uint64_t>(byte);
    bits->bit_count += 8;
  }
  bits->bit_count -= n;
  const auto value = static_cast<int32_t>(bits->accumulator >> bits->bit_count);
  bits->accumulator &= (uint64_t{1} << bits->bit_count) - 1;
  return value;
}

int bit_writer_put_bit(BitWriter* bits, int bit) {
  // Only the lowest bit of the argument is used.
  bits->accumulator = (bits->accumulator << 1) | static_cast<uint64_t>(bit & 1);
  bits->bit_count += 1;
  if (bits->bit_count == 8) {
    const int byte = static_cast<int>(bits->accumulator & 0xFFu);
    bits->accumulator = 0;
    bits->bit_count = 0;
    if (stream_putc(bits->stream, byte) < 0) return -1;
  }
  return 0;
}

int bit_writer_put_bits(BitWriter* bits, int n, uint32_t value) {
  if (n < 0 || n > 32) return -1;
  // Bits go out from bit n − 1 down to bit 0. When n is 0, nothing is written.
  for (int i = n - 1; i >= 0; --i) {
    if (bit_writer_put_bit(bits, static_cast<int>((value >> i) & 1u)) < 0) return -1;
  }
  return 0;
}

int bit_writer_flush(BitWriter* bits) {
  if (bits->bit_count == 0) return 0;
  const int byte = static_cast<int>(bits->accumulator & 0xFFu);
  bits->accumulator = 0;
  bits->bit_count = 0;
  return stream_putc(bits->stream, byte) < 0 ? -1 : 0;
}
