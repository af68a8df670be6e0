#pragma once
// Setting a run of 32-bit pixels to one value, four at a time: the plain
// loop is left one pixel at a time by the compiler at -O2, and clears and
// opaque fills write whole screens every frame.
#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

namespace plat::render {

inline void FillPixels(std::uint32_t* dst, std::size_t n, std::uint32_t value) {
  const __m128i four = _mm_set1_epi32(static_cast<int>(value));
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), four);
  }
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), four);
  for (; i < n; ++i) dst[i] = value;
}

}  // namespace plat::render
