#pragma once
// Files the programs write replace the old file only once the new one is
// complete: written to a temporary file in the same folder, then renamed.
#include <cstdint>
#include <span>
#include <string>

// False on any failure (open, write, flush, close, rename); the old file, if
// any, is then left as it was.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
