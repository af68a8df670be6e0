#pragma once
// Generated game data for tests: the generator runs in-process and writes its
// whole data set (both main packs, the music pack and the loose tree) into a
// temporary folder, once per test process. Temporary folders made here are
// removed when the process ends.
#include <initializer_list>
#include <string>

namespace demo_data {

// The folder holding the generated data set (shared by the tests of one
// build: copy what a test changes); "" if it could not be written.
const std::string& Folder();

// A new, empty temporary folder (absolute path, no trailing separator).
std::string MakeTempFolder();

// Copies files or folders of the generated set, given by their relative
// paths, into the same relative places under `to`. False if one is missing.
bool CopyInto(const std::string& to, std::initializer_list<const char*> relativePaths);

// Writes a file (creating its folders); false on failure.
bool WriteFile(const std::string& path, const void* bytes, std::size_t size);

}  // namespace demo_data
