#pragma once
// Case folding for ASCII letters only. Names in the data (file paths, pack
// entries, key names, tags) compare without regard to case for A-Z alone; every
// other byte, Shift-JIS lead bytes included, must match exactly, and the
// result never depends on the C library's locale.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// `text` with A-Z lowered, for use as a lookup key.
inline std::string FoldAsciiCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = AsciiLower(c);
  return folded;
}

}  // namespace plat
