#pragma once
// Folders of this build and of the checkout, for tests that start the built
// programs or read committed fixtures. Only build_paths.cpp is compiled with
// them, so no other test object depends on where the checkout lies and a
// clone elsewhere reuses them from the compiler cache.
#include <string>

namespace build_paths {

// The build folder (the programs lie in it as in the build tree).
std::string BinaryDir();
// tests/data of the checkout.
std::string TestDataDir();

}  // namespace build_paths
