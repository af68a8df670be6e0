#pragma once
// Finds loose data files the way the game names them: '\' is accepted as a
// separator, and a path component that does not exist as spelled is matched
// case-insensitively (ASCII letters) against the names in its folder, so
// "data\BGM\Title.ogg" finds data/bgm/title.ogg.
#include <string>
#include <string_view>

namespace plat {

// The path of an existing regular file for `path` (relative paths start at the
// current directory), or "" when there is none. When several names differ only
// in case, an exact spelling wins, else the first in byte order.
std::string FindFile(std::string_view path);
// The same for a folder.
std::string FindFolder(std::string_view path);

}  // namespace plat
