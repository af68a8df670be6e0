#pragma once
// Colours of the password screen's captions that the tests look for.
#include <cstdint>

#include "tools/mkdata/canvas.h"

namespace mkdata::progress {

// The password caption's word, inside the 192 pixels both editions show.
inline constexpr std::uint32_t kPasswordCaption = Rgb(250, 250, 250);
// The hint beside it, from x 200 of the caption: shown by the English
// edition's 512-pixel cut only.
inline constexpr std::uint32_t kPasswordHint = Rgb(170, 220, 250);

}  // namespace mkdata::progress
