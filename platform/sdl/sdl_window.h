#pragma once
// What other sdl back-end modules need of the main window.
struct SDL_Window;

namespace plat::sdl {
SDL_Window* MainWindow();
}
