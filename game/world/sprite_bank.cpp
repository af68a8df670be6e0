/*
 * Fills a bank from one folder: numbered textures first, then each pattern file, parsed against
 * the number of textures loaded and turned into a Pattern whose frames are sprites cut from those
 * textures.
 */
#include "game/world/sprite_bank.h"

#include <string>

#include "engine/files/file_system.h"
#include "engine/graphics/texture_manager.h"
#include "engine/util/data_refusal.h"

namespace {

std::string Numbered(const char* folder, int n, const char* extension) {
  char name[32];
  // Example: folder "data/effect", n 7 and "pat" give "data/effect/0007.pat".
  std::snprintf(name, sizeof name, "/%04d.%s", n, extension);
  return std::string(folder) + name;
}

}  // namespace

void CSpriteBank::Load(const char* folder) {
  // Releases the textures of any earlier Load before the list is rebuilt.
  Unload();
  for (int n = 0;; ++n) {
    const Handle image = g_TextureManager.Load(Numbered(folder, n, "bmp").c_str());
    // The first missing number ends the list; higher numbers are never tried.
    if (image.IsNull()) break;
    images.push_back(image);
  }
  std::vector<std::uint8_t> bytes;
  for (int n = 0; n < kPatterns; ++n) {
    // Cleared before the read so a missing or refused file leaves this slot empty, not holding the
    // previous folder's pattern.
    patterns[n] = Pattern{};
    const std::string path = Numbered(folder, n, "pat");
    if (!g_FileSystem.ReadAll(path.c_str(), bytes)) continue;
    const char* why = nullptr;
    const auto file = ParsePatternFile(bytes, images.size(), &why);
    if (!file) {
      ReportRefusedData(path.c_str(), why);
      continue;
    }
    SetPattern(n, *file);
  }
}

void CSpriteBank::Unload() {
  for (auto it = images.rbegin(); it != images.rend(); ++it) g_TextureManager.Release(*it);
  images.clear();
}

void CSpriteBank::SetPattern(int n, const PatternFile& file) {
  Pattern& p = patterns[n];
  p = Pattern{};
  p.hitPoints = file.hitPoints;
  p.attack = file.attack;
  for (int i = 0; i < 9; ++i) p.damagePercent[i] = file.damagePercent[static_cast<std::size_t>(i)];
  p.width = file.width;
  p.height = file.height;
  p.kind = file.kind;
  for (int i = 0; i < 4; ++i) {
    p.bodyBox[i] = file.bodyBox[static_cast<std::size_t>(i)];
    p.attackBox[i] = file.attackBox[static_cast<std::size_t>(i)];
  }
  p.flags = file.flags;
  p.sequences.resize(file.sequences.size());
  for (std::size_t a = 0; a < file.sequences.size(); ++a) {
    auto& frames = p.sequences[a];
    frames.resize(file.sequences[a].size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const PatternFrameEntry& e = file.sequences[a][i];
      AnimFrame& f = frames[i];
      const Handle image =
          static_cast<std::size_t>(e.image) < images.size() ? images[static_cast<std::size_t>(e.image)] : Handle{};
      // Example: left 10, top 20, right 41, bottom 51 give a 32 by 32 sprite; anchor (26, 51)
      // becomes (16, 31) inside it.
      f.Set(image, e.left, e.top, e.right - e.left + 1, e.bottom - e.top + 1, e.anchorX - e.left, e.anchorY - e.top);
      f.duration = e.duration;
      f.additive = e.additive;
    }
  }
}
