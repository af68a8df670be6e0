/*
 * Streams pair a handle with a table of read, write, seek, tell and close functions, and every
 * generic call dispatches through that table, answering with 0 or -1 when the stream, its table or
 * the entry is null. A memory stream works over a 32-bit sized buffer that starts out borrowed
 * from the caller (capacity 0) and becomes an owned copy on the first write that needs room. A
 * file stream wraps a FILE*. stream_close runs the backend's close and then frees the Stream, so
 * it is the last call on any stream.
 */
#include "patcher/stream.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

// ---- generic calls ---------------------------------------------------------

Stream* stream_new(const StreamOps* ops, void* handle) {
  // A failed allocation gives null instead of throwing, so each opener checks it and releases its
  // own handle.
  Stream* stream = new (std::nothrow) Stream;
  if (stream == nullptr) return nullptr;
  stream->ops = ops;
  stream->handle = handle;
  return stream;
}

// Null counts as success; the Stream is freed whatever the backend's close returns.
int stream_close(Stream* stream) {
  if (stream == nullptr) return 0;
  int result = 0;
  if (stream->ops != nullptr && stream->ops->close != nullptr) result = stream->ops->close(stream->handle);
  delete stream;
  return result;
}

size_t stream_read(Stream* stream, void* buffer, size_t size, size_t count) {
  if (stream == nullptr || stream->ops == nullptr || stream->ops->read == nullptr) return 0;
  return stream->ops->read(buffer, size, count, stream->handle);
}

size_t stream_write(Stream* stream, const void* buffer, size_t size, size_t count) {
  if (stream == nullptr || stream->ops == nullptr || stream->ops->write == nullptr) return 0;
  return stream->ops->write(buffer, size, count, stream->handle);
}

int stream_seek(Stream* stream, long offset, int whence) {
  if (stream == nullptr || stream->ops == nullptr || stream->ops->seek == nullptr) return -1;
  return stream->ops->seek(stream->handle, offset, whence);
}

long stream_tell(Stream* stream) {
  if (stream == nullptr || stream->ops == nullptr || stream->ops->tell == nullptr) return -1;
  return stream->ops->tell(stream->handle);
}

// Gives -1 for end or error and 0..255 otherwise, so a 0xFF byte is never taken for the end.
int stream_getc(Stream* stream) {
  unsigned char byte = 0;
  if (stream_read(stream, &byte, 1, 1) != 1) return -1;
  return byte;
}

int stream_putc(Stream* stream, int byte) {
  // The byte is cut to unsigned char: passing 0x141 writes and returns 0x41.
  const unsigned char value = static_cast<unsigned char>(byte);
  if (stream_write(stream, &value, 1, 1) != 1) return -1;
  return value;
}

char* stream_gets(Stream* stream, char* buffer, int size) {
  // A size below 1 leaves no room even for the terminator.
  if (buffer == nullptr || size < 1) return nullptr;
  // Keeps the newline and stops after it; size 4 over "abcdef" gives "abc". A last line with no
  // newline is still returned; null only when nothing was read.
  int length = 0;
  while (length < size - 1) {
    const int byte = stream_getc(stream);
    if (byte < 0) break;
    buffer[length++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  buffer[length] = '\0';
  return length == 0 ? nullptr : buffer;
}

int stream_puts(Stream* stream, const char* text) {
  if (text == nullptr) return -1;
  const size_t length = std::strlen(text);
  // Nothing to write is not a failure (fwrite of 0 bytes would say it was).
  if (length == 0) return 0;
  return stream_write(stream, text, length, 1) == 1 ? 0 : -1;
}

int stream_vprintf(Stream* stream, const char* format, va_list args) {
  if (format == nullptr) return -1;
  // Measuring uses up a va_list on this platform: measure on a copy.
  va_list measure;
  va_copy(measure, args);
  char scratch[1];
  // The first pass only measures, using a one-byte scratch buffer; the second formats into a heap
  // buffer of exactly that length.
  const int length = std::vsnprintf(scratch, sizeof scratch, format, measure);
  va_end(measure);
  // Empty output returns 0 without writing; a formatting error passes vsnprintf's negative value
  // through.
  if (length <= 0) return length;
  char* text = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
  if (text == nullptr) return -1;
  const int written = std::vsnprintf(text, static_cast<size_t>(length) + 1, format, args);
  int result = -1;
  // The length is returned only when the whole text went out in one write.
  if (written == length && stream_write(stream, text, static_cast<size_t>(length), 1) == 1) result = length;
  std::free(text);
  return result;
}

int stream_printf(Stream* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = stream_vprintf(stream, format, args);
  va_end(args);
  return result;
}

// ---- memory stream ---------------------------------------------------------

namespace {

// The largest value the 32-bit size, position and capacity fields can hold.
constexpr uint64_t kMemoryLimit = std::numeric_limits<uint32_t>::max();

// Makes room for at least `needed` bytes. A borrowed buffer first becomes an
// owned copy; an owned one at least doubles. Failure leaves the stream as it was.
bool memory_grow(MemoryStream* memory, uint64_t needed) {
  if (needed > kMemoryLimit) return false;
  uint64_t capacity;
  if (memory->capacity == 0) {
    // A borrowed buffer grows from its current size, at least 4, so the copy fits. An owned one
    // doubles: capacity 8 needing 9 becomes 16.
    capacity = memory->size < 4 ? 4 : memory->size;
  } else {
    capacity = static_cast<uint64_t>(memory->capacity) * 2;
  }
  if (capacity < needed) capacity = needed;
  if (capacity > kMemoryLimit) capacity = kMemoryLimit;
  uint8_t* data;
  if (memory->capacity == 0) {
    data = static_cast<uint8_t*>(std::malloc(capacity));
    if (data == nullptr) return false;
    // The borrowed bytes are copied, never moved; the caller's buffer stays as it was.
    if (memory->size > 0) std::memcpy(data, memory->data, memory->size);
  } else {
    // If realloc fails, the old owned block is kept, so the stream is unchanged.
    data = static_cast<uint8_t*>(std::realloc(memory->data, capacity));
    if (data == nullptr) return false;
  }
  memory->data = data;
  memory->capacity = static_cast<uint32_t>(capacity);
  return true;
}

size_t memory_read(void* buffer, size_t size, size_t count, void* handle) {
  auto* memory = static_cast<MemoryStream*>(handle);
  if ((memory->flags & kStreamReadable) == 0 || size == 0 || count == 0) return 0;
  const size_t remaining = memory->position < memory->size ? memory->size - memory->position : 0;
  // Only whole items are read: 10 bytes left with size 4 and count 5 gives 2 items and advances 8
  // bytes.
  const size_t whole = remaining / size;
  if (count > whole) count = whole;
  if (count == 0) return 0;
  std::memcpy(buffer, memory->data + memory->position, size * count);
  memory->position += static_cast<uint32_t>(size * count);
  return count;
}

size_t memory_write(const void* buffer, size_t size, size_t count, void* handle) {
  auto* memory = static_cast<MemoryStream*>(handle);
  if ((memory->flags & kStreamWritable) == 0 || size == 0 || count == 0) return 0;
  // Never more than what the 32-bit position can address.
  const uint64_t room_to_limit = kMemoryLimit - memory->position;
  // Near the limit the count shrinks: a position 3 bytes short of it, with size 2 and count 5,
  // writes 1 item.
  if (count > room_to_limit / size) count = static_cast<size_t>(room_to_limit / size);
  if (count == 0) return 0;
  uint64_t bytes = static_cast<uint64_t>(size) * count;
  const uint64_t end = memory->position + bytes;
  // A borrowed buffer is never written to: the caller's bytes stay untouched.
  if (memory->capacity == 0 || end > memory->capacity) {
    // If growing fails, only what fits in the owned capacity is written; a borrowed buffer accepts
    // nothing.
    if (!memory_grow(memory, end)) {
      const uint64_t room = memory->capacity > memory->position ? memory->capacity - memory->position : 0;
      count = static_cast<size_t>(memory->capacity == 0 ? 0 : room / size);
      if (count == 0) return 0;
      bytes = static_cast<uint64_t>(size) * count;
    }
  }
  std::memcpy(memory->data + memory->position, buffer, bytes);
  memory->position += static_cast<uint32_t>(bytes);
  // Overwriting inside the data keeps the size; only a write past the end extends it.
  if (memory->position > memory->size) memory->size = memory->position;
  return count;
}

int memory_seek(void* handle, long offset, int whence) {
  auto* memory = static_cast<MemoryStream*>(handle);
  int64_t base;
  switch (whence) {
    case 0:
      base = 0;
      break;
    case 1:
      base = memory->position;
      break;
    case 2:
      base = memory->size;
      break;
    default:
      return -1;
  }
  // Both terms fit easily in 64 bits with room to spare for the sum.
  const int64_t target = base + static_cast<int64_t>(offset);
  // A target before the start leaves the position at 0 and reports failure.
  if (target < 0) {
    memory->position = 0;
    return -1;
  }
  if (target <= memory->size) {
    memory->position = static_cast<uint32_t>(target);
    return 0;
  }
  // Past the end: a writable stream extends itself with zeros.
  if ((memory->flags & kStreamWritable) != 0 && static_cast<uint64_t>(target) <= kMemoryLimit &&
      (static_cast<uint64_t>(target) <= memory->capacity || memory_grow(memory, static_cast<uint64_t>(target)))) {
    std::memset(memory->data + memory->size, 0, static_cast<size_t>(target - memory->size));
    memory->size = static_cast<uint32_t>(target);
    memory->position = memory->size;
    return 0;
  }
  memory->position = memory->size;
  return -1;
}

long memory_tell(void* handle) { return static_cast<long>(static_cast<MemoryStream*>(handle)->position); }

int memory_close(void* handle) {
  auto* memory = static_cast<MemoryStream*>(handle);
  // Only owned data is freed; a buffer that is still borrowed stays the caller's.
  if (memory->capacity != 0) std::free(memory->data);
  delete memory;
  return 0;
}

const StreamOps kMemoryOps = {memory_read, memory_write, memory_seek, memory_tell, memory_close};

// ---- file stream -----------------------------------------------------------

size_t file_read(void* buffer, size_t size, size_t count, void* handle) {
  return std::fread(buffer, size, count, static_cast<FILE*>(handle));
}
size_t file_write(const void* buffer, size_t size, size_t count, void* handle) {
  return std::fwrite(buffer, size, count, static_cast<FILE*>(handle));
}
int file_seek(void* handle, long offset, int whence) {
  // Any nonzero fseek or fclose result becomes -1, matching the memory backend's failure value.
  return std::fseek(static_cast<FILE*>(handle), offset, whence) == 0 ? 0 : -1;
}
long file_tell(void* handle) { return std::ftell(static_cast<FILE*>(handle)); }
int file_close(void* handle) { return std::fclose(static_cast<FILE*>(handle)) == 0 ? 0 : -1; }

const StreamOps kFileOps = {file_read, file_write, file_seek, file_tell, file_close};

}  // namespace

Stream* memory_stream_open(const void* data, uint32_t size, uint32_t flags) {
  if (data == nullptr && size != 0) return nullptr;
  // The pointer is stored, not copied: the caller keeps it valid until the first write or the
  // close. Null data is accepted only with size 0.
  auto* memory = new (std::nothrow) MemoryStream{0, size, 0, static_cast<uint8_t*>(const_cast<void*>(data)), flags};
  if (memory == nullptr) return nullptr;
  Stream* stream = stream_new(&kMemoryOps, memory);
  // Only the MemoryStream is freed; the borrowed data is left alone.
  if (stream == nullptr) delete memory;
  return stream;
}

// An empty stream whose first write allocates its own buffer.
Stream* memory_stream_new(uint32_t flags) { return memory_stream_open(nullptr, 0, flags); }

const uint8_t* memory_stream_buffer(Stream* stream, uint32_t* size) {
  // Memory streams are recognised by their ops table. The returned pointer lasts until a write or
  // seek reallocates the buffer, or the stream is closed.
  if (stream == nullptr || stream->ops != &kMemoryOps) return nullptr;
  const auto* memory = static_cast<const MemoryStream*>(stream->handle);
  if (size != nullptr) *size = memory->size;
  return memory->data;
}

Stream* file_stream_open(const char* path, const char* mode) {
  FILE* file = std::fopen(path, mode);
  if (file == nullptr) return nullptr;
  Stream* stream = stream_new(&kFileOps, file);
  if (stream == nullptr) std::fclose(file);
  return stream;
}

Stream* stream_from_file(FILE* file) {
  // On failure the FILE is not closed; the caller still owns it and must close it.
  if (file == nullptr) return nullptr;
  return stream_new(&kFileOps, file);
}
