#pragma once
// Writes a content set into a folder: the two editions' main packs, the music
// pack and the same files as a loose tree, so the game runs on either.
#include <string>

#include "tools/mkdata/content.h"

namespace mkdata {

inline constexpr const char* kEnglishMainPack = "talvenik_e.dat";
inline constexpr const char* kJapaneseMainPack = "talvenik.dat";
inline constexpr const char* kMusicPack = "talvenikbgm.dat";

// False, with the reason in `error`, when the set recorded errors or a file
// or pack cannot be written. Entries go into each pack in byte order of their
// paths, so the same content always gives the same packs.
bool WriteDataSet(const ContentSet& set, const std::string& outDir, std::string& error);

}  // namespace mkdata
