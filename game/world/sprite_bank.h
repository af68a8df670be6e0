#pragma once
// One folder of sprite data: numbered images "%s/%04d.bmp" and up to 64
// pattern files "%s/%04d.pat", one per object kind.
#include <vector>

#include "engine/files/handle.h"
#include "game/world/pattern.h"
#include "game/world/pattern_file.h"

class CSpriteBank {
 public:
  static constexpr int kPatterns = 64;

  CSpriteBank() = default;
  // Destroys the patterns and the image list; the textures must have been
  // released by Unload before (the texture manager may be gone by then).
  ~CSpriteBank() = default;
  CSpriteBank(const CSpriteBank&) = delete;
  CSpriteBank& operator=(const CSpriteBank&) = delete;

  // Loads images 0, 1, ... up to the first missing one, then pattern files
  // 0-63; a missing or refused pattern file leaves its pattern empty.
  void Load(const char* folder);
  // Releases the images, last first, and empties the image list.
  void Unload();

  // Fills pattern n from a parsed file, cutting each frame's sprite from the
  // bank's images (the file was checked against them).
  void SetPattern(int n, const PatternFile& file);

  std::vector<Handle> images;
  Pattern patterns[kPatterns];
};
