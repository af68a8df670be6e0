#pragma once
// The installer moves all its bytes through one small stream type: a table of
// operations plus the handle they work on. Every call reports failure through
// its result only (0 elements, -1 or null); a null stream behaves like one
// without any operation, so a missing log simply swallows its text.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct StreamOps {
  size_t (*read)(void* buffer, size_t size, size_t count, void* handle);
  size_t (*write)(const void* buffer, size_t size, size_t count, void* handle);
  int (*seek)(void* handle, long offset, int whence);  // 0 on success, -1 on failure
  long (*tell)(void* handle);
  int (*close)(void* handle);  // 0 on success
};

struct Stream {
  const StreamOps* ops;
  void* handle;
};

// Memory stream flags.
constexpr uint32_t kStreamReadable = 1u << 0;
constexpr uint32_t kStreamWritable = 1u << 1;

struct MemoryStream {
  uint32_t position;
  uint32_t size;
  uint32_t capacity;  // 0 while the bytes are borrowed from the caller
  uint8_t* data;
  uint32_t flags;
};

Stream* stream_new(const StreamOps* ops, void* handle);
int stream_close(Stream* stream);

size_t stream_read(Stream* stream, void* buffer, size_t size, size_t count);
size_t stream_write(Stream* stream, const void* buffer, size_t size, size_t count);
int stream_seek(Stream* stream, long offset, int whence);
long stream_tell(Stream* stream);

int stream_getc(Stream* stream);
int stream_putc(Stream* stream, int byte);
char* stream_gets(Stream* stream, char* buffer, int size);
int stream_puts(Stream* stream, const char* text);
int stream_vprintf(Stream* stream, const char* format, va_list args);
int stream_printf(Stream* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

Stream* memory_stream_open(const void* data, uint32_t size, uint32_t flags);
Stream* memory_stream_new(uint32_t flags);
// The bytes and their count of a memory stream; null for any other stream.
const uint8_t* memory_stream_buffer(Stream* stream, uint32_t* size);

Stream* file_stream_open(const char* path, const char* mode);
Stream* stream_from_file(FILE* file);
