#include "platform/backend.h"

#include <SDL.h>

#include <cstring>

#include "platform/render/band_pool.h"
#include "platform/window.h"

namespace plat {

bool IsInvisibleVideoDriver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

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
    // Without a display SDL quietly falls back to drivers that show nothing;
    // a game nobody can see is refused unless the user chose such a driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool userChose = chosen != nullptr && chosen[0] != '\0';
    if (!userChose && (driver == nullptr || IsInvisibleVideoDriver(driver))) {
      if (error) {
        *error = std::string("cannot open a display (only the '") + (driver ? driver : "none") +
                 "' video driver, which shows no window, is available); set TALVENIK_HEADLESS=1 to run without one";
      }
      SDL_Quit();
      return false;
    }
  }
  // The drawing threads live as long as the layer, not a frame.
  render::g_BandPool.Init(render::DefaultBandThreads(), 0, render::kDrawAloneBelowPixels);
  g_initialised = true;
  return true;
}

void Shutdown() {
  if (!g_initialised) return;
  DestroyMainWindow();
  render::g_BandPool.Release();
  if (g_backend == Backend::Sdl) SDL_Quit();
  g_initialised = false;
}

bool IsInitialised() { return g_initialised; }

Backend CurrentBackend() { return g_backend; }

}  // namespace plat
