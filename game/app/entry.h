#pragma once
// The program's entry: the window, the main pack, the framework.
#include "engine/framework/application.h"
#include "platform/window.h"

// Set once the window has been told it exists.
extern unsigned char g_WindowCreated;

bool MainWindowProc(const plat::Event& event);

// Everything up to a running framework: window, main pack, framework start.
// `app` (owned from here on; null builds the game's own) is handed to the
// framework. Returns false when a step failed; a failed framework start has
// shown its messages and shut the framework down again.
bool StartGame(CApplication* app);

// The whole program on an initialised platform back end: start, frame loop,
// shut-down. Returns the process exit code: 0, or 1 when start-up failed.
int WinMain();
