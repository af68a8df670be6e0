#pragma once
// Starts the headless platform with the graphics device and the drawing
// object, puts the device into the 2D states the play world uses, and gives
// helpers to draw frames and make textures from generated images.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/bmp_writer.h"
#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/texture_manager.h"
#include "platform/backend.h"
#include "platform/fault_injection.h"
#include "platform/frame_buffer.h"
#include "platform/message_box.h"

namespace gfxtest {

constexpr std::uint32_t kClearColor = 0xFF000080u;

// The 2D states every drawer of the game expects: point sampling, no depth
// writes, normal blending, no culling, alpha test >= 1, texture x diffuse.
inline void Apply2DStates() {
  using namespace plat::render;
  Device* d = g_GraphicsDevice.GetDevice();
  if (!d) return;
  d->SetSamplerState(0, SamplerState::MagFilter, Filter::Point);
  d->SetSamplerState(0, SamplerState::MinFilter, Filter::Point);
  d->SetSamplerState(0, SamplerState::MipFilter, Filter::Point);
  d->SetRenderState(RenderState::ZWriteEnable, 0u);
  d->SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
  d->SetRenderState(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
  d->SetRenderState(RenderState::CullMode, Cull::None);
  d->SetRenderState(RenderState::AlphaBlendEnable, 1u);
  d->SetRenderState(RenderState::AlphaTestEnable, 1u);
  d->SetRenderState(RenderState::AlphaRef, 1u);
  d->SetRenderState(RenderState::AlphaFunc, Compare::GreaterEqual);
  d->SetTextureStageState(0, StageState::AlphaOp, TextureOp::Modulate);
  d->SetTextureStageState(0, StageState::ColorArg1, TextureArg::Texture);
  d->SetTextureStageState(0, StageState::ColorArg2, TextureArg::Diffuse);
  d->SetTextureStageState(0, StageState::AlphaArg1, TextureArg::Texture);
  d->SetTextureStageState(0, StageState::AlphaArg2, TextureArg::Current);
}

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ClearFaults();
    plat::ClearRecordedMessageBoxes();
    ASSERT_TRUE(plat::Init(plat::Backend::Headless));
    ASSERT_TRUE(g_GraphicsDevice.Create(plat::WindowToken{true}, 0, 0, true));
    ASSERT_TRUE(g_DXDraw.Init());
    g_DXDraw.SetStateRestorer(&Apply2DStates);
    Apply2DStates();
    g_DXDraw.SetOverlayColor(0);
    dir_ = std::filesystem::temp_directory_path() / ("talvenik_gfx_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }

  void TearDown() override {
    for (Handle h : loaded_) g_TextureManager.Release(h);
    g_DXDraw.SetStateRestorer(nullptr);
    g_DXDraw.Release();
    g_GraphicsDevice.Release();
    plat::ClearFaults();
    plat::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  plat::render::Device& Dev() { return *g_GraphicsDevice.GetDevice(); }

  // Begins a frame cleared to the game's clear colour.
  void BeginFrame(std::uint32_t clear = kClearColor) {
    ASSERT_TRUE(g_DXDraw.BeginScene());
    Dev().Clear(plat::render::kClearTarget | plat::render::kClearZBuffer, clear, 1.0f, 0);
  }
  void EndFrame() { g_DXDraw.EndScene(); }

  static std::uint32_t Px(int x, int y) {
    return plat::FramePixels()[static_cast<std::size_t>(y) * plat::kFrameWidth + static_cast<std::size_t>(x)];
  }

  // Bounding box of the pixels that differ from `background`, inclusive:
  // Box{left, top, right, bottom}.
  struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    bool operator==(const Box&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& b) {
      return out << "x " << b.left << "-" << b.right << ", y " << b.top << "-" << b.bottom;
    }
  };
  static Box Changed(std::uint32_t background = kClearColor) {
    Box b;
    for (int y = 0; y < plat::kFrameHeight; ++y)
      for (int x = 0; x < plat::kFrameWidth; ++x)
        if (Px(x, y) != background) {
          b.left = std::min(b.left, x), b.right = std::max(b.right, x);
          b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
    return b;
  }

  // Writes an image into the test's folder and returns its full path.
  std::string WriteImage(const std::string& name, int width, int height, const std::vector<std::uint32_t>& argb,
                         int bits = 32) {
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bits;
    image.argb = argb;
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(WriteBmp(path, image)) << path;
    return path;
  }
  std::string WriteSolid(const std::string& name, int width, int height, std::uint32_t argb, int bits = 32) {
    return WriteImage(name, width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb),
                      bits);
  }

  Handle Load(const std::string& path) {
    Handle h = g_TextureManager.Load(path.c_str());
    if (!h.IsNull()) loaded_.push_back(h);
    return h;
  }

  std::filesystem::path dir_;
  std::vector<Handle> loaded_;
};

}  // namespace gfxtest
