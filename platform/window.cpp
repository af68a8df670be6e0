/*
 * Keeps the single main window, its handler and a deque of pending events in one file-level state.
 * With the SDL back end, peeking or fetching first drains SDL's queue into the deque, keeping only
 * quit, close and focus changes. DispatchEvent tracks focus, calls the handler and destroys the
 * window on an unhandled close; Created and Destroyed reach the handler synchronously.
 */
#include "platform/window.h"

#include <SDL.h>

#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/fault_injection.h"
#include "platform/sdl/sdl_window.h"

namespace plat {
namespace {

struct WindowState {
  WindowProc proc = nullptr;
  SDL_Window* sdlWindow = nullptr;
  bool exists = false;
  // Starts true and is reset on each creation, so the window counts as focused until a FocusLost
  // is dispatched.
  bool focused = true;
  std::deque<Event> queue;
};

WindowState g_window;

// Moves whatever SDL has for us into our own queue.
void PumpSdl() {
  // Headless or before initialisation nothing is polled, so the deque holds only posted events.
  if (CurrentBackend() != Backend::Sdl || !IsInitialised()) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Event ev;
    if (e.type == SDL_QUIT) {
      ev.type = EventType::CloseRequested;
    } else if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          ev.type = EventType::CloseRequested;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          ev.type = EventType::FocusGained;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ev.type = EventType::FocusLost;
          break;
        default:
          continue;
      }
    } else {
      continue;  // keys and controllers are read as states, not as events
    }
    g_window.queue.push_back(ev);
  }
}

void Send(const Event& ev) {
  if (g_window.proc) g_window.proc(ev);
}

}  // namespace

namespace sdl {
SDL_Window* MainWindow() { return g_window.sdlWindow; }
}  // namespace sdl

bool CreateMainWindow(const WindowDesc& desc) {
  // A second window is refused while one exists, and an armed CreateWindow fault fails creation
  // before any state changes.
  if (g_window.exists || !IsInitialised() || FaultArmed(Fault::CreateWindow)) return false;
  g_window.queue.clear();
  g_window.focused = true;
  if (CurrentBackend() == Backend::Sdl) {
    g_window.sdlWindow = SDL_CreateWindow(desc.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          desc.clientWidth, desc.clientHeight, SDL_WINDOW_HIDDEN);
    if (!g_window.sdlWindow) return false;
    if (desc.iconPixels && desc.iconSize > 0) {
      SDL_Surface* icon =
          SDL_CreateRGBSurfaceFrom(const_cast<std::uint32_t*>(desc.iconPixels), desc.iconSize, desc.iconSize, 32,
                                   desc.iconSize * 4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u);
      if (icon) {
        SDL_SetWindowIcon(g_window.sdlWindow, icon);
        SDL_FreeSurface(icon);
      }
    }
  }
  // The handler is stored only once SDL work has succeeded, so a failed creation sends no Created.
  g_window.proc = desc.proc;
  g_window.exists = true;
  Send(Event{EventType::Created});
  return true;
}

void ShowMainWindow() {
  if (g_window.sdlWindow) SDL_ShowWindow(g_window.sdlWindow);
}

void DestroyMainWindow() {
  if (!g_window.exists) return;
  // Cleared before Destroyed is sent, so a handler calling DestroyMainWindow again returns at
  // once; the handler is dropped only after seeing Destroyed.
  g_window.exists = false;
  if (g_window.sdlWindow) {
    SDL_DestroyWindow(g_window.sdlWindow);
    g_window.sdlWindow = nullptr;
  }
  Send(Event{EventType::Destroyed});
  g_window.proc = nullptr;
}

bool HasMainWindow() { return g_window.exists; }

bool MainWindowHasFocus() { return g_window.exists && g_window.focused; }

bool PeekEvent() {
  PumpSdl();
  return !g_window.queue.empty();
}

bool GetEvent(Event& event) {
  while (!PeekEvent()) {
    if (CurrentBackend() == Backend::Sdl && IsInitialised()) {
      // Waits up to 10 ms for SDL activity without removing it, then loops back to pump it into
      // the deque.
      SDL_WaitEventTimeout(nullptr, 10);
    } else {
      // Headless with nothing queued: nobody else can post, so treat it as quit
      // rather than waiting forever.
      event.type = EventType::Quit;
      return false;
    }
  }
  event = g_window.queue.front();
  g_window.queue.pop_front();
  return event.type != EventType::Quit;
}

void DispatchEvent(const Event& event) {
  if (event.type == EventType::FocusGained) g_window.focused = true;
  if (event.type == EventType::FocusLost) g_window.focused = false;
  const bool handled = g_window.proc && g_window.proc(event);
  if (!handled && event.type == EventType::CloseRequested) DestroyMainWindow();
}

void PostQuit() { g_window.queue.push_back(Event{EventType::Quit}); }

void PostEvent(const Event& event) { g_window.queue.push_back(event); }

}  // namespace plat
