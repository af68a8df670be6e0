/*
 * Each function turns one path macro, defined for this object alone at build time, into a
 * std::string.
 */
#include "tests/patcher/build_paths.h"

namespace patcher_test {

std::string DemoDir() { return PATCH_DEMO_DIR; }

std::string PackTarget() { return PATCH_PACK_TARGET; }

std::string ExeTarget() { return PATCH_EXE_TARGET; }

std::string MkpatchPath() { return MKPATCH_PATH; }

std::string InstallerPath() { return PATCH_INSTALLER_PATH; }

}  // namespace patcher_test
