#pragma once
// The generated data set: a set of files, each a path as the game asks for it
// and its bytes, with the pack it belongs in. Content comes in families, one
// source file each (images.cpp, ...), that add their files to the set.
//
// Adding a family: write tools/mkdata/<family>.cpp defining
//   void mkdata::Add<Family>(ContentSet& set)
// declare it below and add one line to kContentFamilies.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mkdata {

// Where a file goes. Both packs' files also go into the loose tree.
enum class Pack {
  Main,   // the main pack of each edition: images, patterns, stages, sound effects, loop side files
  Music,  // the music pack "talvenikbgm.dat": the Ogg Vorbis tracks
};

// Which edition's main pack holds a file. A file that differs between the
// editions is added twice, once per edition, best with the same size so the
// two packs stay aligned (their patch then stays small). The loose tree holds
// the English edition's files.
enum class Edition { Both, English, Japanese };

struct ContentFile {
  std::string path;  // relative, '/' separated, at most 259 characters
  std::vector<std::uint8_t> bytes;
  Pack pack = Pack::Main;
  Edition edition = Edition::Both;
};

class ContentSet {
 public:
  // Adds a file. A path that is not a plain relative path, or that an earlier
  // file already took (ignoring ASCII case) for an overlapping edition, is
  // refused and recorded in Errors(); the data set is then not written.
  bool Add(std::string path, std::vector<std::uint8_t> bytes, Pack pack = Pack::Main, Edition edition = Edition::Both);

  const std::vector<ContentFile>& Files() const { return files_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  // The file an edition reads under `path` (ASCII case ignored), or null.
  const ContentFile* Find(std::string_view path, Edition edition = Edition::English) const;

 private:
  std::vector<ContentFile> files_;
  std::vector<std::string> errors_;
};

// --- Content families ---
void AddImages(ContentSet& set);
void AddSpriteBanks(ContentSet& set);
void AddStages(ContentSet& set);
void AddConfig(ContentSet& set);
void AddSounds(ContentSet& set);
void AddMusic(ContentSet& set);
void AddIntroImages(ContentSet& set);
void AddEnemyBulletSquares(ContentSet& set);
void AddKeyConfigImages(ContentSet& set);
void AddShotPatterns(ContentSet& set);
void AddHudImages(ContentSet& set);
void AddProgressScreenImages(ContentSet& set);
void AddEffectBank(ContentSet& set);
void AddCastleEndingImages(ContentSet& set);

using ContentFamily = void (*)(ContentSet& set);
inline constexpr ContentFamily kContentFamilies[] = {
    AddImages,      AddSpriteBanks,        AddStages,          AddConfig,       AddSounds,    AddMusic,
    AddIntroImages, AddEnemyBulletSquares, AddKeyConfigImages, AddShotPatterns, AddHudImages, AddProgressScreenImages,
    AddEffectBank,  AddCastleEndingImages,
};

// Every family's files.
ContentSet BuildContent();

}  // namespace mkdata
