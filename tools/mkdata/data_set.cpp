/*
 * Refuses to write anything while the set holds errors. Otherwise it writes the English edition's
 * files as a loose tree, then builds the English main pack, the Japanese main pack and the music
 * pack, in that order. Each pack takes its files sorted by path. The first failure stops the
 * remaining work and leaves its reason in `error`; anything already written stays on disk.
 */
#include "tools/mkdata/data_set.h"

#include <algorithm>
#include <filesystem>

#include "engine/files/archive.h"
#include "engine/util/atomic_file.h"

namespace mkdata {
namespace {

bool InEdition(const ContentFile& file, Edition edition) {
  return file.edition == Edition::Both || file.edition == edition;
}

template <typename Keep>
bool WritePack(const ContentSet& set, const std::string& path, Keep keep, std::string& error) {
  std::vector<const ContentFile*> files;
  for (const ContentFile& file : set.Files()) {
    if (keep(file)) files.push_back(&file);
  }
  // std::string's operator< compares bytes, so "B" sorts before "a" and the order does not depend
  // on the order in which files were added.
  std::sort(files.begin(), files.end(), [](const ContentFile* a, const ContentFile* b) { return a->path < b->path; });
  CArchive pack;
  for (const ContentFile* file : files) pack.AddBytes(file->path, file->bytes);
  std::string why;
  if (!pack.Build(path.c_str(), &why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace

bool WriteDataSet(const ContentSet& set, const std::string& outDir, std::string& error) {
  if (!set.Errors().empty()) {
    error = "content errors:";
    for (const std::string& e : set.Errors()) error += "\n  " + e;
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code is ignored on purpose; the is_directory check below decides success, which also
  // covers a folder that already exists.
  fs::create_directories(outDir, ec);
  if (!fs::is_directory(outDir)) {
    error = "cannot create folder " + outDir;
    return false;
  }

  for (const ContentFile& file : set.Files()) {
    // Japanese-only files are skipped, so the loose tree matches the English main pack plus the
    // music pack.
    if (!InEdition(file, Edition::English)) continue;
    const fs::path target = fs::path(outDir) / file.path;
    fs::create_directories(target.parent_path(), ec);
    if (!WriteFileAtomically(target.string(), file.bytes)) {
      error = "cannot write " + target.string();
      return false;
    }
  }

  const fs::path dir(outDir);
  // The && chain stops at the first pack that fails, so `error` holds that pack's reason. The
  // music pack needs no edition filter because Add forces music files to Edition::Both.
  return WritePack(
             set, (dir / kEnglishMainPack).string(),
             [](const ContentFile& f) { return f.pack == Pack::Main && InEdition(f, Edition::English); }, error) &&
         WritePack(
             set, (dir / kJapaneseMainPack).string(),
             [](const ContentFile& f) { return f.pack == Pack::Main && InEdition(f, Edition::Japanese); }, error) &&
         WritePack(
             set, (dir / kMusicPack).string(), [](const ContentFile& f) { return f.pack == Pack::Music; }, error);
}

}  // namespace mkdata
