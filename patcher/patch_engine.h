#pragma once
// Turns the Japanese edition's files into the English edition's: for each
// entry of a patch table it checks the source file, rebuilds the target from
// the source and the entry's delta stream, and writes it beside the source
// under the entry's English name. Sources are never changed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "patcher/bit_io.h"
#include "patcher/stream.h"

struct PatchEntry {
  const char* name;       // plain file name of the source, inside the chosen folder
  const uint8_t* stream;  // delta stream
  uint32_t stream_len;
  uint32_t source_size;
  uint32_t target_size;
  uint32_t source_checksum;  // low 24 bits
  uint32_t target_checksum;  // low 24 bits; the rebuilt file is checked before it replaces anything
};

// Where the engine reports what it is doing. The installer's worker forwards
// these to the dialog's status line and progress bar.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void set_status(const char* text) = 0;  // also puts the bar back to 0
  virtual void set_range(uint32_t range) = 0;     // bar to 0, range 0..range
  virtual void set_position(uint32_t position) = 0;
};

// The patch table built into the installer.
std::span<const PatchEntry> builtin_patch_table();

// b of a := a + byte, b := b + a over the bytes (wrapping 32-bit), kept to 24 bits.
uint32_t checksum(std::span<const uint8_t> bytes);

// A number of the delta stream: 7-bit groups, most significant first, each
// followed by a continuation bit. Nothing when the data ends inside the number
// or the value does not fit in 32 bits.
std::optional<uint32_t> read_varint(BitReader* bits);

// True for a name that stays inside the chosen folder: not empty, no path
// separator, not "." or "..".
bool is_plain_file_name(const char* name);

// The English edition's name: "_e" before the first '.', or at the end.
// Nothing for a name that is not plain.
std::optional<std::string> output_name(const char* name);

// Rebuilds `target` (exactly target.size() bytes) from `source` and `delta`.
// True only when every command kept inside the source, the output produced so
// far and the target, and the stream produced exactly the target size.
// `sink` (optional) gets positions as the output grows.
bool decode(std::span<const uint8_t> source, std::span<const uint8_t> delta, std::span<uint8_t> target,
            ProgressSink* sink);

// Patches every entry of `table` inside `folder`. Temporary files that an
// earlier, killed run left under our own naming are removed first. Logs and
// reports progress as it goes; a failed file's line says why in parentheses.
// 0 when every entry was patched, 1 otherwise. `banner` is the
// failure banner: its one "%s" is replaced, everything else is copied as text.
int apply_patches(Stream* log, const char* banner, ProgressSink& sink,
                  std::span<const PatchEntry> table = builtin_patch_table(), const char* folder = ".");

// Removes the temporary file of an output being written, if any. Safe to call
// from another thread just before the process ends.
void discard_pending_output();

// From now on SIGTERM and SIGINT first remove the temporary file of an output
// being written, then end the process as they would have.
void remove_pending_output_on_interrupt();

// The installer's greeting in the log.
void write_credits(Stream* log);

// The failure banner handed to apply_patches by the installer's worker.
extern const char* const kFailureBanner;
