// Full screen and back in a real window (needs a display; CI runs under Xvfb).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "platform/backend.h"
#include "platform/fault_injection.h"
#include "platform/frame_buffer.h"
#include "platform/message_box.h"
#include "platform/sdl/sdl_window.h"
#include "platform/window.h"

namespace {

// One pixel of what the display shows, read back with ImageMagick's import
// (installed by the set-up script); none when it cannot be read.
std::optional<std::array<int, 3>> ScreenPixel(int x, int y) {
  const std::string command =
      "import -window root -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) + " -depth 8 rgb:- 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  unsigned char rgb[3];
  const bool read = std::fread(rgb, 1, 3, pipe) == 3;
  pclose(pipe);
  if (!read) return std::nullopt;
  return std::array<int, 3>{rgb[0], rgb[1], rgb[2]};
}

class RenderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    std::string error;
    ASSERT_TRUE(plat::Init(plat::Backend::Sdl, &error)) << error;
    plat::WindowDesc desc;
    desc.title = "TALVENIK";
    ASSERT_TRUE(plat::CreateMainWindow(desc));
    plat::ShowMainWindow();
    ASSERT_TRUE(g_GraphicsDevice.Create(plat::WindowToken{true}, 0, 0, true));
    ASSERT_TRUE(g_DXDraw.Init());
    g_DXDraw.SetOverlayColor(0);
    up_ = true;
  }
  void TearDown() override {
    plat::ClearFaults();
    if (!up_) return;
    g_DXDraw.Release();
    g_GraphicsDevice.Release();
    plat::DestroyMainWindow();
    plat::Shutdown();
  }
  // Lets the window system catch up with a switch.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      SDL_PumpEvents();
      SDL_Delay(10);
    }
  }
  void Frame(std::uint32_t color) {
    ASSERT_TRUE(g_DXDraw.BeginScene());
    g_GraphicsDevice.GetDevice()->Clear(plat::render::kClearTarget | plat::render::kClearZBuffer, color, 1.0f, 0);
    g_DXDraw.EndScene();
  }
  bool up_ = false;
};

TEST_F(RenderWindowTest, AltEnterTogglesDesktopFullScreenAndBack) {
  SDL_Window* window = plat::sdl::MainWindow();
  ASSERT_NE(window, nullptr);
  Frame(0xFF000080u);
  EXPECT_EQ(plat::FramePixels()[0], 0xFF000080u);

  g_DXDraw.ToggleFullscreen();
  Settle();
  EXPECT_FALSE(g_GraphicsDevice.PresentParams().windowed);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_FALSE(plat::render::CursorVisible());
  Frame(0xFF008000u);  // the picture is scaled into the full screen
  EXPECT_EQ(g_GraphicsDevice.Width(), 640);
  // The whole picture fills the display, letterboxed, also where no window
  // manager resizes the window (as under Xvfb): a point near the picture's
  // top-left corner shows the frame, not the desktop around a small window.
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds), 0);
  const float scale = std::min(bounds.w / 640.0f, bounds.h / 480.0f);
  const int left = static_cast<int>((bounds.w - 640.0f * scale) / 2.0f),
            top = static_cast<int>((bounds.h - 480.0f * scale) / 2.0f);
  // A busy X server may take a while to move and size the window, and other
  // tests' windows may open over it: raise it and show the frame again until
  // it is there, for a bounded number of tries.
  std::optional<std::array<int, 3>> corner;
  for (int attempt = 0; attempt < 30; ++attempt) {
    corner = ScreenPixel(bounds.x + left + static_cast<int>(8 * scale), bounds.y + top + static_cast<int>(8 * scale));
    if (corner == std::array<int, 3>{0, 128, 0}) break;
    SDL_RaiseWindow(window);
    Settle();
    Frame(0xFF008000u);
  }
  ASSERT_TRUE(corner.has_value()) << "the screen could not be read back";
  EXPECT_EQ(*corner, (std::array<int, 3>{0, 128, 0}));

  g_DXDraw.ToggleFullscreen();
  Settle();
  EXPECT_TRUE(g_GraphicsDevice.PresentParams().windowed);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(plat::render::CursorVisible());
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  Frame(0xFF000080u);
}

TEST_F(RenderWindowTest, AWindowedFrameShowsAsDrawnCornerToCorner) {
  // Unscaled, the frame's rows go to the window as they stand: the colour
  // keeps its channels, and the whole picture (both far corners) arrives.
  SDL_Window* window = plat::sdl::MainWindow();
  ASSERT_NE(window, nullptr);
  constexpr std::uint32_t kColour = 0xFF102030u;
  const std::array<int, 3> expected{0x10, 0x20, 0x30};
  std::optional<std::array<int, 3>> topLeft, bottomRight;
  for (int attempt = 0; attempt < 30; ++attempt) {
    Frame(kColour);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    topLeft = ScreenPixel(x, y);
    bottomRight = ScreenPixel(x + 639, y + 479);
    if (topLeft == expected && bottomRight == expected) break;
    SDL_RaiseWindow(window);
    Settle();
  }
  ASSERT_TRUE(topLeft.has_value() && bottomRight.has_value()) << "the screen could not be read back";
  EXPECT_EQ(*topLeft, expected);
  EXPECT_EQ(*bottomRight, expected);
}

TEST_F(RenderWindowTest, FailedSwitchStaysWindowedAndRecovers) {
  SDL_Window* window = plat::sdl::MainWindow();
  plat::ArmFault(plat::Fault::ResetGraphicsDevice);
  g_DXDraw.ToggleFullscreen();
  EXPECT_TRUE(g_GraphicsDevice.PresentParams().windowed);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
  plat::ClearFaults();
  Frame(0xFF000080u);  // the lost device is reset inside the frame
  EXPECT_FALSE(g_GraphicsDevice.GetDevice()->IsLost());
  const auto presents = g_GraphicsDevice.GetDevice()->Stats().presents;
  Frame(0xFF000080u);
  EXPECT_EQ(g_GraphicsDevice.GetDevice()->Stats().presents, presents + 1);

  g_DXDraw.ToggleFullscreen();  // and a later switch works
  Settle();
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  g_DXDraw.ToggleFullscreen();
}

}  // namespace
