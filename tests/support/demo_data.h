#pragma once
// Generated game data for tests: the whole data set (both main packs, the
// music pack and the loose tree), made once per ctest run by the DemoData
// fixture, or by the test process itself when it runs on its own. Temporary
// folders made here are removed when the process ends.
#include <initializer_list>
#include <string>

namespace demo_data {

// The folder holding the generated data set (shared by every test of a run:
// copy what a test changes); "" if there is none.
const std::string& Folder();

// A new, empty temporary folder (absolute path, no trailing separator),
// removed with everything in it when the test process ends.
std::string MakeTempFolder(const std::string& prefix = "talvenik-test-");

// Copies files or folders of the generated set, given by their relative
// paths, into the same relative places under `to`. False if one is missing.
bool CopyInto(const std::string& to, std::initializer_list<const char*> relativePaths);

// Writes a file (creating its folders); false on failure.
bool WriteFile(const std::string& path, const void* bytes, std::size_t size);

}  // namespace demo_data
