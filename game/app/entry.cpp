#include "game/app/entry.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/files/file_system.h"
#include "engine/framework/framework.h"
#include "engine/util/app_directory.h"
#include "game/app/game_app.h"
#include "game/app/scene_id.h"
#include "game/app/start_point.h"
#include "game/edition.h"
#include "platform/file_lookup.h"
#include "platform/message_box.h"
#include "platform/system.h"

unsigned char g_WindowCreated = 0;

namespace {

// The window's icon: a white diamond on dark blue with a black outline.
std::array<std::uint32_t, 32 * 32> MakeIcon() {
  std::array<std::uint32_t, 32 * 32> pixels{};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int d = std::abs(x - 16) + std::abs(y - 16);
      pixels[static_cast<std::size_t>(y * 32 + x)] = d < 11 ? 0xFFFFFFFFu : d < 13 ? 0xFF000000u : 0xFF000080u;
    }
  }
  return pixels;
}

// Without its main pack the game reads loose files, first from the folder it
// was started in, then from its own; with neither there is nothing to show,
// so say where the data was looked for rather than open a blank window.
void ReportMissingData() {
  const std::string current = plat::CurrentDirectory();
  const std::string own = CAppDirectory::FolderOf(plat::ExecutablePath());
  if (!plat::FindFolder("data").empty() || !plat::FindFolder(own + "data").empty()) return;
  std::fprintf(stderr,
               "talvenik: found neither %s nor a data folder in %s (the folder it was started in) or in %s (its own "
               "folder); start it in its data folder (scripts/run.sh makes the demo data and starts it there)\n",
               kMainPackName, current.c_str(), own.c_str());
}

}  // namespace

bool MainWindowProc(const plat::Event& event) {
  switch (event.type) {
    case plat::EventType::Created:
      g_WindowCreated = 1;
      return true;
    case plat::EventType::Destroyed:
      plat::PostQuit();
      return true;
    case plat::EventType::Quit:
      return true;
    default:
      return false;
  }
}

bool StartGame(CApplication* app) {
  if (!app) app = new CGameApp;
  g_WindowCreated = 0;
  plat::WindowDesc window;
  window.title = "TALVENIK";
  window.clientWidth = 640;
  window.clientHeight = 480;
  window.proc = MainWindowProc;
  static const auto icon = MakeIcon();
  window.iconPixels = icon.data();
  window.iconSize = 32;
  if (!plat::CreateMainWindow(window)) {
    delete app;
    return false;
  }
  plat::ShowMainWindow();

  // A missing pack leaves loose files as the source of every read.
  const Handle mainPack = g_FileSystem.OpenArchive(kMainPackName);
  if (mainPack.IsNull()) ReportMissingData();
  g_FileSystem.SelectArchive(mainPack);

  FrameworkDesc desc;
  desc.hWnd = plat::WindowToken{true};
  desc.hInstance = plat::InstanceToken{true};
  desc.app = app;
  desc.singleThread = 1;
  desc.soundFlags = 0;
  desc.firstScene = FirstScene();
  if (!g_Framework.Init(desc)) {
    plat::ShowMessageBox("初期化失敗", "Error");
    g_Framework.Shutdown();
    plat::DestroyMainWindow();
    return false;
  }
  return true;
}

int WinMain() {
  if (!StartGame(nullptr)) return 1;
  g_Framework.Run();
  g_Framework.Shutdown();
  plat::DestroyMainWindow();
  return 0;
}
