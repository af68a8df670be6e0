#pragma once
// Files of this build the installer's tests compare against or run. Only
// build_paths.cpp is compiled with their paths, so no other test object
// depends on where the checkout lies (a clone elsewhere reuses them from the
// compiler cache).
#include <string>

namespace patcher_test {

// The folder the build makes to try the installer on.
std::string DemoDir();
// The English edition's files the built-in table must produce.
std::string PackTarget();
std::string ExeTarget();
// The patch table builder.
std::string MkpatchPath();
// The installer itself.
std::string InstallerPath();

}  // namespace patcher_test
