// Process entry: picks the platform back end and the scripted-run settings
// from the environment, then runs the game.
#include <cstdio>
#include <string>

#include "enemies/behaviour_table.h"
#include "engine/framework/frame_timer.h"
#include "engine/framework/run_control.h"
#include "engine/input/input_script.h"
#include "game/app/entry.h"
#include "game/app/start_point.h"
#include "platform/backend.h"
#include "platform/input/input.h"
#include "platform/system.h"

int main() {
  std::string error;
  if (!g_RunControl.ConfigureFromEnvironment(&error) || !ConfigureStartFromEnvironment(&error)) {
    std::fprintf(stderr, "talvenik: %s\n", error.c_str());
    return 2;
  }
  if (g_RunControl.FrameLimit() != 0) g_FrameTimer.SetNoWait(true);

  const std::string headless = plat::GetEnv("TALVENIK_HEADLESS");
  const bool useHeadless = !headless.empty() && headless != "0";
  if (const std::string script = plat::GetEnv("TALVENIK_INPUT"); !script.empty()) {
    if (!g_InputScript.Load(script, &error)) {
      std::fprintf(stderr, "talvenik: %s\n", error.c_str());
      return 2;
    }
    // In a window the script still drives the game: its keys, not the
    // keyboard's, are what the game reads.
    plat::SetScriptedInput(true);
  }
  if (!plat::Init(useHeadless ? plat::Backend::Headless : plat::Backend::Sdl, &error)) {
    std::fprintf(stderr, "talvenik: %s\n", error.c_str());
    return 1;
  }
  InstallEnemyBehaviours();
  const int code = WinMain();
  plat::Shutdown();
  return code;
}
