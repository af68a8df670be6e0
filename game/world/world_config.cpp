#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/util/atomic_file.h"
#include "game/world/key_config_file.h"
#include "game/world/world.h"

void CWorld::LoadConfig() {
  // A configuration read before the world has fixed its path comes from the
  // current folder, as at start-up.
  const std::string path = configPath_.empty() ? std::string("config.dat") : configPath_;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return;
  // One byte more than a record pair shows a longer file; only 96 are used.
  std::vector<std::uint8_t> bytes(kConfigFileBytes + 1);
  const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return;
  bytes.resize(n);
  OverlayConfigFile(bytes, keyboardConfig, joystickConfig);
  keyboardBinding.SetConfig(keyboardConfig);
  joystickBinding.SetConfig(joystickConfig);
}

bool CWorld::SaveConfig() {
  const std::string path = configPath_.empty() ? std::string("config.dat") : configPath_;
  const auto bytes = EncodeConfigFile(keyboardConfig, joystickConfig);
  if (WriteFileAtomically(path, bytes)) return true;
  std::fprintf(stderr, "could not save the key configuration to %s\n", path.c_str());
  return false;
}
