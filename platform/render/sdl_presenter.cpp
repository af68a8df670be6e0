// The sdl back end: shows each finished frame in the main window through one
// streaming texture on a GPU, else by copying it into the window's own
// surface. Full screen is desktop full screen; the 640 x 480 picture is
// scaled to fit with its aspect kept and black bars around it.
#include <SDL.h>

#include <algorithm>

#include "platform/backend.h"
#include "platform/render/device.h"
#include "platform/render/display_state.h"
#include "platform/sdl/sdl_window.h"

namespace plat::render {
namespace {

// Where the window stood before full screen, to go back there.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool saved = false;
};
WindowPlace g_windowedPlace;

// Without a window manager nobody resizes a window that asks for full
// screen, yet SDL then scales the picture for a desktop-sized window and
// only a magnified corner shows in the small one. So the window first makes
// itself borderless and as large as its display; a window manager then takes
// it to full screen as it always does.
bool SwitchWindow(bool windowed) {
  SDL_Window* window = sdl::MainWindow();
  if (!window) return false;
  if (windowed) {
    if (SDL_SetWindowFullscreen(window, 0) != 0) return false;
    SDL_SetWindowBordered(window, SDL_TRUE);
    if (g_windowedPlace.saved) {
      SDL_SetWindowSize(window, g_windowedPlace.width, g_windowedPlace.height);
      SDL_SetWindowPosition(window, g_windowedPlace.x, g_windowedPlace.y);
    }
    return true;
  }
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
    SDL_GetWindowPosition(window, &g_windowedPlace.x, &g_windowedPlace.y);
    SDL_GetWindowSize(window, &g_windowedPlace.width, &g_windowedPlace.height);
    g_windowedPlace.saved = true;
  }
  SDL_Rect bounds;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
  }
  if (SDL_SetWindowFullscreen(window, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP)) == 0) return true;
  SwitchWindow(true);  // a failed switch leaves the window as it was
  return false;
}

// True when the renderer draws through an OpenGL that rasterises on the CPU
// (as under Xvfb or without a graphics driver): drawing the frame as a
// textured quad there costs several times what copying it into the window's
// surface does, on the main thread and the GL's worker threads alike.
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (SDL_strstr(name, software)) return true;
  }
  return false;
}

class RendererPresenter final : public Presenter {
 public:
  ~RendererPresenter() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
  }

  bool Init(bool software, const PresentParams& params) {
    SDL_Window* window = sdl::MainWindow();
    if (!window) return false;
    width_ = params.backBufferWidth;
    height_ = params.backBufferHeight;
    // The frame timer alone paces the game: never wait for the retrace
    // unless asked to.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, params.immediate ? "0" : "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    const Uint32 vsync = params.immediate ? 0u : static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC);
    renderer_ = SDL_CreateRenderer(window, -1, (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) | vsync);
    if (!renderer_) return false;
    // Letterboxed, aspect-kept scaling in a window of any size.
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    return MakeTexture();
  }

  bool Present(const Surface& frame) override {
    if (frame.Width() != width_ || frame.Height() != height_) return false;
    if (SDL_UpdateTexture(texture_, nullptr, frame.Pixels(), width_ * 4) != 0) {
      // A renderer that lost its textures gets a new one once.
      SDL_DestroyTexture(texture_);
      texture_ = nullptr;
      if (!MakeTexture() || SDL_UpdateTexture(texture_, nullptr, frame.Pixels(), width_ * 4) != 0) return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
  }

  bool SetWindowed(bool windowed) override { return SwitchWindow(windowed); }

  bool DrawsWithSoftwareOpenGl() const { return IsSoftwareOpenGl(renderer_); }

 private:
  bool MakeTexture() {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
  }

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
};

// No renderer at all: the frame is copied (scaled when the window is not its
// size) straight into the window's own surface, which on X11 goes to the
// server through shared memory.
class WindowSurfacePresenter final : public Presenter {
 public:
  bool Init() { return sdl::MainWindow() && SDL_GetWindowSurface(sdl::MainWindow()); }

  bool Present(const Surface& frame) override {
    SDL_Window* window = sdl::MainWindow();
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!target) return false;
    // The frame's pixels are 0xXXRRGGBB: described in the surface's own
    // format when that is laid out the same, SDL copies rows as they stand
    // instead of converting every pixel.
    const Uint32 format =
        target->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.Pixels()), frame.Width(),
                                                             frame.Height(), 32, frame.Width() * 4, format);
    if (!source) return false;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const double scale =
        std::min(static_cast<double>(target->w) / frame.Width(), static_cast<double>(target->h) / frame.Height());
    SDL_Rect dest;
    dest.w = static_cast<int>(frame.Width() * scale);
    dest.h = static_cast<int>(frame.Height() * scale);
    dest.x = (target->w - dest.w) / 2;
    dest.y = (target->h - dest.h) / 2;
    // Black bars only where the picture leaves some.
    if (dest.w != target->w || dest.h != target->h) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_BlitScaled(source, nullptr, target, &dest);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window);
    return true;
  }

  bool SetWindowed(bool windowed) override { return SwitchWindow(windowed); }
};

std::unique_ptr<Presenter> MakeSurfacePresenter() {
  auto presenter = std::make_unique<WindowSurfacePresenter>();
  if (!presenter->Init()) return nullptr;
  return presenter;
}

}  // namespace

std::unique_ptr<Presenter> CreateSdlPresenter(DeviceKind kind, const PresentParams& params) {
  // On X11 a window's own surface (used by the software renderer and the
  // last-resort presenter) goes to the server through shared memory; by
  // default SDL would draw it through OpenGL as a texture instead, which
  // only adds work. Other drivers may have no surface of their own.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && SDL_strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const bool software = kind == DeviceKind::HardwareSoftwareVertices;
  // Without waiting for the retrace, SDL's software renderer would only copy
  // the frame into the window's surface, in three passes (texture upload,
  // clear, copy) where the surface presenter makes one.
  if (kind == DeviceKind::Reference || (software && params.immediate)) return MakeSurfacePresenter();
  auto presenter = std::make_unique<RendererPresenter>();
  if (!presenter->Init(software, params)) return nullptr;
  if (software || !presenter->DrawsWithSoftwareOpenGl()) return presenter;
  // Only one renderer per window: the GL one goes first, and comes back
  // should the cheaper way be refused.
  presenter.reset();
  if (params.immediate) {
    if (auto surface = MakeSurfacePresenter()) return surface;
  } else {
    presenter = std::make_unique<RendererPresenter>();
    if (presenter->Init(true, params)) return presenter;
  }
  presenter = std::make_unique<RendererPresenter>();
  if (!presenter->Init(false, params)) return nullptr;
  return presenter;
}

bool Adapter::GetDisplayMode(DisplayMode* mode) const {
  if (!mode) return false;
  if (CurrentBackend() == Backend::Headless) {
    *mode = DisplayMode{640, 480, 60, Format::X8R8G8B8};
    return true;
  }
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
  *mode = DisplayMode{desktop.w, desktop.h, desktop.refresh_rate, Format::X8R8G8B8};
  return true;
}

bool WindowClientSize(int* width, int* height) {
  if (CurrentBackend() == Backend::Headless) {
    *width = 640;
    *height = 480;
    return true;
  }
  SDL_Window* window = sdl::MainWindow();
  if (!window) return false;
  // In full screen the window is as large as the desktop; the client size
  // that counts is the one the window was made with.
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
    *width = 640;
    *height = 480;
    return true;
  }
  SDL_GetWindowSize(window, width, height);
  return *width > 0 && *height > 0;
}

void SetCursorVisible(bool visible) {
  HeadlessDisplay().cursorVisible = visible;
  if (CurrentBackend() == Backend::Sdl && IsInitialised()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool CursorVisible() {
  if (CurrentBackend() == Backend::Sdl && IsInitialised()) return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
  return HeadlessDisplay().cursorVisible;
}

void PlaceWindowCentered(int clientWidth, int clientHeight) {
  if (CurrentBackend() != Backend::Sdl) return;
  SDL_Window* window = sdl::MainWindow();
  if (!window) return;
  SDL_SetWindowSize(window, clientWidth, clientHeight);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool WindowIsFullscreen() {
  if (CurrentBackend() == Backend::Headless) return HeadlessDisplay().fullscreen;
  SDL_Window* window = sdl::MainWindow();
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace plat::render
