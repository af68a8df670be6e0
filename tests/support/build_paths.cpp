/*
 * Returns the binary folder and the test-data folder as path strings.
 */
#include "tests/support/build_paths.h"

namespace build_paths {

std::string BinaryDir() { return TALVENIK_BINARY_DIR; }

std::string TestDataDir() { return TALVENIK_TEST_DATA_DIR; }

}  // namespace build_paths
