#include "platform/backend.h"

#include <SDL.h>

#include "platform/window.h"

namespace plat {
namespace {
bool g_initialised = false;
Backend g_backend = Backend::Headless;
}  // namespace

bool Init(Backend backend, std::string* error) {
  if (g_initialised) Shutdown();
  g_backend = backend;
  if (backend == Backend::Sdl) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (error) {
        *error =
            std::string("cannot open a display (") + SDL_GetError() + "); set TALVENIK_HEADLESS=1 to run without one";
      }
      return false;
    }
  }
  g_initialised = true;
  return true;
}

void Shutdown() {
  if (!g_initialised) return;
  DestroyMainWindow();
  if (g_backend == Backend::Sdl) SDL_Quit();
  g_initialised = false;
}

bool IsInitialised() { return g_initialised; }

Backend CurrentBackend() { return g_backend; }

}  // namespace plat
