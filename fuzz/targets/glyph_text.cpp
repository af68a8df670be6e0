// A text for the glyph renderer: its escapes (\c colour, \e, \n) and
// measuring, under a layout taken from the first bytes, both as Shift-JIS
// bytes and as a UTF-8 string converted the way text textures convert it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics/glyph_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  CGlyphFont font;
  font.SetFont("", 1 + data[0], 255, 255, 255);
  font.SetLayout(data[1] * 4, data[2] % 8, data[3] % 8 - 2, data[4] % 8 - 2);
  const std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);
  int width = 0, height = 0;
  font.Measure(text, &width, &height);
  if (const std::optional<std::string> converted = Utf8ToShiftJis(text)) font.Measure(*converted, &width, &height);
  return 0;
}
