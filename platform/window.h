#pragma once
// The one main window and its event queue.
//
// The engine's loop looks at pending events without taking them, fetches and
// dispatches them one by one, and learns of the end of the program through a
// posted quit event. Dispatching calls the window's handler; an event the
// handler leaves alone gets the default treatment (a close request destroys
// the window, which tells the handler the window is destroyed).
#include <cstdint>

namespace plat {

enum class EventType : std::uint8_t {
  Created,         // sent while the window is being created
  CloseRequested,  // close button or the window manager's close
  Destroyed,       // sent while the window is being destroyed
  Quit,            // posted by PostQuit; fetching it ends the loop
  FocusGained,
  FocusLost,
  Other,
};

struct Event {
  EventType type = EventType::Other;
};

// Returns true when it handled the event, false for the default treatment.
using WindowProc = bool (*)(const Event& event);

struct WindowDesc {
  const char* title = "";
  int clientWidth = 640;
  int clientHeight = 480;
  WindowProc proc = nullptr;
  // Optional square icon, ARGB pixels row by row, iconSize x iconSize.
  const std::uint32_t* iconPixels = nullptr;
  int iconSize = 0;
};

bool CreateMainWindow(const WindowDesc& desc);
void ShowMainWindow();
void DestroyMainWindow();
bool HasMainWindow();
bool MainWindowHasFocus();

// True when an event is waiting (it stays queued).
bool PeekEvent();
// Takes the next event, waiting for one if none is queued. Returns false when
// the event taken is the posted quit.
bool GetEvent(Event& event);
void DispatchEvent(const Event& event);
void PostQuit();
// Queues an event as if the system had sent it (tests and the headless back end).
void PostEvent(const Event& event);

}  // namespace plat
