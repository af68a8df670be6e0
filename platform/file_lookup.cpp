#include "platform/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/ascii_case.h"

namespace plat {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::string Join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// The name in `folder` equal to `component` but for ASCII case; the first in
// byte order when there are several, so the choice does not depend on the
// order the directory happens to list them.
std::string MatchInFolder(const std::string& folder, std::string_view component) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (!EqualIgnoringAsciiCase(name, component)) continue;
    if (best.empty() || name < best) best = std::string(name);
  }
  closedir(dir);
  return best;
}

// The existing path that `path` names, spelled as on disk, or "" when there
// is none.
std::string Resolve(std::string_view path) {
  if (path.empty()) return {};
  std::string spelled(path);
  for (char& c : spelled) {
    if (c == '\\') c = '/';
  }
  if (Exists(spelled)) return spelled;

  std::vector<std::string_view> components;
  std::string_view rest(spelled);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (!part.empty()) components.push_back(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (components.empty()) return {};

  std::string resolved = spelled.front() == '/' ? "/" : "";
  for (std::string_view component : components) {
    std::string next = Join(resolved, component);
    if (!Exists(next)) {
      if (component == "." || component == "..") return {};
      const std::string match = MatchInFolder(resolved, component);
      if (match.empty()) return {};
      next = Join(resolved, match);
    }
    resolved = std::move(next);
  }
  return resolved;
}

}  // namespace

std::string FindFile(std::string_view path) {
  std::string resolved = Resolve(path);
  return IsRegularFile(resolved) ? resolved : std::string();
}

std::string FindFolder(std::string_view path) {
  std::string resolved = Resolve(path);
  return IsFolder(resolved) ? resolved : std::string();
}

}  // namespace plat
