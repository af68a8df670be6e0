/*
 * Produces a delta that rebuilds target from source, as a bit stream of literal runs and copies.
 * encode_delta scans the target greedily, looking up each 8-byte window in a hash table of
 * positions in a joint address space: the source, then the output already produced. It also tries
 * the same offset in the source. Literals and copies go to a DeltaWriter, which turns them into
 * flag bits and varints over a memory stream. Calls must end with end() and then finish(), which
 * pads the last byte and returns the buffer.
 */
#include "tools/mkpatch/delta_encoder.h"

#include <cstring>
#include <stdexcept>

#include "patcher/stream.h"

// If the bit writer cannot be made, the stream is closed before throwing, since the destructor
// does not run for a failed constructor.
DeltaWriter::DeltaWriter() : stream_(memory_stream_new(kStreamReadable | kStreamWritable)), bits_(nullptr) {
  if (stream_ == nullptr) throw std::bad_alloc();
  bits_ = bit_io_new(stream_);
  if (bits_ == nullptr) {
    stream_close(stream_);
    throw std::bad_alloc();
  }
}

DeltaWriter::~DeltaWriter() {
  bit_io_free(bits_);
  stream_close(stream_);
}

void DeltaWriter::raw_bits(int n, uint32_t value) {
  if (bit_writer_put_bits(bits_, n, value) != 0) throw std::runtime_error("delta stream: write failed");
  pending_ = (pending_ + n) % 8;
}

// Big-endian groups of 7 bits, each followed by a continue bit: 300 becomes 2 with bit 1, then 44
// with bit 0; zero takes one group.
void DeltaWriter::varint(uint32_t value) {
  int groups = 1;
  while (groups < 5 && (value >> (7 * groups)) != 0) ++groups;
  for (int g = groups - 1; g >= 0; --g) {
    raw_bits(7, (value >> (7 * g)) & 0x7Fu);
    raw_bits(1, g > 0 ? 1u : 0u);
  }
}

void DeltaWriter::literal(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  raw_bits(1, 1);
  varint(static_cast<uint32_t>(bytes.size()));
  for (const uint8_t byte : bytes) raw_bits(8, byte);
}

void DeltaWriter::copy(uint32_t position, uint32_t length) {
  // Zero-length copies are skipped because a copy flag with length 0 is the end marker written by
  // end().
  if (length == 0) return;
  raw_bits(1, 0);
  varint(length);
  varint(position);
}

void DeltaWriter::end() {
  raw_bits(1, 0);
  varint(0);
}

std::vector<uint8_t> DeltaWriter::finish() {
  // Zero bits up to the byte boundary; the writer's own flush would put
  // them in the wrong end of the byte.
  if (pending_ != 0) raw_bits(8 - pending_, 0);
  uint32_t size = 0;
  const uint8_t* data = memory_stream_buffer(stream_, &size);
  return std::vector<uint8_t>(data, data + size);
}

namespace {

constexpr size_t kWindow = 8;

uint32_t window_hash(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return static_cast<uint32_t>((v * 0x9E3779B97F4A7C15ull) >> 40);
}

}  // namespace

std::vector<uint8_t> encode_delta(std::span<const uint8_t> source, std::span<const uint8_t> target) {
  if (source.size() > UINT32_MAX || target.size() > UINT32_MAX || source.size() + target.size() > UINT32_MAX) {
    throw std::length_error("delta stream: files too large");
  }
  const size_t total = source.size() + target.size();
  // Table size is the smallest power of two covering both inputs, kept within 2^12 to 2^24; 100000
  // bytes in all gives 2^17 buckets.
  int bits = 12;
  while (bits < 24 && (size_t{1} << bits) < total) ++bits;
  const uint32_t mask = (1u << bits) - 1;
  // One candidate per bucket: the latest position in the joint address
  // space (source, then output) whose 8 bytes hash there. +1 so 0 = empty.
  std::vector<uint32_t> table(size_t{1} << bits, 0);
  const size_t source_step = source.size() > (8u << 20) ? 4 : 1;
  if (source.size() >= kWindow) {
    for (size_t i = 0; i + kWindow <= source.size(); i += source_step) {
      table[(window_hash(source.data() + i) >> (24 - bits)) & mask] = static_cast<uint32_t>(i + 1);
    }
  }
  const size_t s = source.size();
  // Length of the match of target[at..] against joint position p.
  auto match_length = [&](size_t p, size_t at) -> size_t {
    size_t n = 0;
    const size_t limit = target.size() - at;
    if (p < s) {
      const size_t in_source = s - p;
      const size_t most = limit < in_source ? limit : in_source;
      while (n < most && source[p + n] == target[at + n]) ++n;
    } else {
      // An output position must already be produced, but the match may run on into the bytes it is
      // copying, so from = at - 1 repeats one byte for the rest of the run.
      const size_t from = p - s;
      if (from >= at) return 0;
      while (n < limit && target[from + n] == target[at + n]) ++n;
    }
    return n;
  };

  DeltaWriter writer;
  size_t literal_start = 0;
  size_t at = 0;
  size_t indexed = 0;  // output positions below this are in the table
  auto index_output = [&](size_t upto) {
    for (; indexed < upto; ++indexed) {
      if (indexed + kWindow > target.size()) break;
      table[(window_hash(target.data() + indexed) >> (24 - bits)) & mask] = static_cast<uint32_t>(s + indexed + 1);
    }
    if (indexed < upto) indexed = upto;
  };
  while (at < target.size()) {
    size_t best_length = 0;
    size_t best_position = 0;
    if (at + kWindow <= target.size()) {
      const uint32_t entry = table[(window_hash(target.data() + at) >> (24 - bits)) & mask];
      if (entry != 0) {
        const size_t n = match_length(entry - 1, at);
        if (n > best_length) {
          best_length = n;
          best_position = entry - 1;
        }
      }
      // The same place in the source: what an edit in place leaves.
      if (at < s) {
        const size_t n = match_length(at, at);
        if (n > best_length) {
          best_length = n;
          best_position = at;
        }
      }
    }
    // Hits shorter than a window, including those from hash collisions, are not worth a copy; the
    // byte joins the pending literal.
    if (best_length < kWindow) {
      index_output(at);
      ++at;
      continue;
    }
    writer.literal(target.subspan(literal_start, at - literal_start));
    writer.copy(static_cast<uint32_t>(best_position), static_cast<uint32_t>(best_length));
    index_output(at);
    at += best_length;
    literal_start = at;
    // Index the copied stretch sparsely so long runs stay cheap.
    indexed = at - (best_length > 64 ? 64 : best_length);
    index_output(at);
  }
  writer.literal(target.subspan(literal_start, at - literal_start));
  writer.end();
  return writer.finish();
}
