#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/framework/framework.h"
#include "game/app/entry.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_window.h"
#include "platform/window.h"

// A real window on a display: the game's window has a 640 x 480 client area
// titled "TALVENIK", and a close request from the window system ends the loop.
TEST(SdlWindow, GameWindowOpensAndClosesThroughTheFrameLoop) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  std::string error;
  ASSERT_TRUE(plat::Init(plat::Backend::Sdl, &error)) << error;
  g_FrameTimer.SetNoWait(true);
  ASSERT_TRUE(StartGame(nullptr));
  SDL_Window* window = plat::sdl::MainWindow();
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "TALVENIK");
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(g_WindowCreated, 1);

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&close);
  int frames = 0;
  while (g_Framework.Step() && frames < 100) ++frames;
  EXPECT_LT(frames, 100);
  EXPECT_FALSE(plat::HasMainWindow());
  g_Framework.Shutdown();
  plat::Shutdown();
}
