/*
 * Shows an error box and writes every message to stderr. When the platform is initialised on the
 * SDL back end, it opens a real box over the main window. Otherwise the message is appended to a
 * list that tests read and clear.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/sdl/sdl_window.h"

namespace plat {
namespace {
std::vector<MessageBoxRecord> g_records;
}

void ShowMessageBox(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  if (IsInitialised() && CurrentBackend() == Backend::Sdl) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), sdl::MainWindow());
  } else {
    g_records.push_back({text, caption});
  }
}

const std::vector<MessageBoxRecord>& RecordedMessageBoxes() { return g_records; }

void ClearRecordedMessageBoxes() { g_records.clear(); }

}  // namespace plat
