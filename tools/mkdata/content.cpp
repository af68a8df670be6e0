/*
 * Collects the generated files into one set and checks each as it arrives. Add refuses a path that
 * is not plain and relative, a music file tied to one edition, or a path already held (ignoring
 * ASCII case) for an overlapping edition. It records each refusal as a message instead of failing
 * at once. Find matches paths by the same rule, and BuildContent runs every family in
 * kContentFamilies order into one set.
 */
#include "tools/mkdata/content.h"

#include "platform/ascii_case.h"

namespace mkdata {
namespace {

// Both overlaps every edition, so only an English and a Japanese file may share a path.
bool EditionsOverlap(Edition a, Edition b) { return a == Edition::Both || b == Edition::Both || a == b; }

// Plain relative paths only: the loose tree is written under the output
// folder, and a pack entry cannot hold more than 259 characters.
bool IsPlainRelativePath(std::string_view path) {
  if (path.empty() || path.size() > 259 || path.front() == '/' || path.back() == '/') return false;
  std::size_t start = 0;
  // Splits on '/' and rejects any empty, "." or ".." part, so "a//b" and "a/../b" both fail.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      if (c == '\\' || c == '\0') return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace

bool ContentSet::Add(std::string path, std::vector<std::uint8_t> bytes, Pack pack, Edition edition) {
  if (!IsPlainRelativePath(path)) {
    errors_.push_back("not a plain relative path: " + path);
    return false;
  }
  if (pack == Pack::Music && edition != Edition::Both) {
    errors_.push_back("the music pack is shared by both editions: " + path);
    return false;
  }
  for (const ContentFile& file : files_) {
    // "Data/X.bmp" collides with "data/x.bmp"; the first file added keeps the path and the later
    // one is refused.
    if (plat::EqualIgnoringAsciiCase(file.path, path) && EditionsOverlap(file.edition, edition)) {
      errors_.push_back("added twice: " + path);
      return false;
    }
  }
  files_.push_back(ContentFile{std::move(path), std::move(bytes), pack, edition});
  return true;
}

const ContentFile* ContentSet::Find(std::string_view path, Edition edition) const {
  for (const ContentFile& file : files_) {
    if (plat::EqualIgnoringAsciiCase(file.path, path) && EditionsOverlap(file.edition, edition)) return &file;
  }
  return nullptr;
}

ContentSet BuildContent() {
  ContentSet set;
  // The family order decides which file is added first when two families claim one path.
  for (ContentFamily add : kContentFamilies) add(set);
  return set;
}

}  // namespace mkdata
