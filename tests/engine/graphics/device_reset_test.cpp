// Start-up, full-screen switching, lost-device recovery and the resources of
// the mesh path on the headless device.
#include <thread>

#include "engine/graphics/sprite.h"
#include "tests/engine/graphics/graphics_fixture.h"

using gfxtest::Apply2DStates;
using gfxtest::GraphicsTest;
using plat::render::RenderState;

TEST_F(GraphicsTest, StartUpMakesAWindowedDeviceWithTheDefaultStates) {
  EXPECT_TRUE(g_GraphicsDevice.PresentParams().windowed);
  EXPECT_EQ(g_GraphicsDevice.Width(), 640);
  EXPECT_EQ(g_GraphicsDevice.Height(), 480);
  EXPECT_TRUE(g_GraphicsDevice.PresentParams().immediate);
  // The device's back buffer is the frame the harness and dumps read.
  EXPECT_EQ(Dev().BackBuffer(), plat::render::FrameSurface());
  // The states creation left, which the 2D states put on top keep (the
  // device's own defaults differ in every one of them); culling is the 2D
  // states' (off).
  EXPECT_EQ(Dev().GetRenderState(RenderState::Lighting), 0u);
  EXPECT_EQ(Dev().GetRenderState(RenderState::DitherEnable), 1u);
  EXPECT_EQ(Dev().GetRenderState(RenderState::Ambient), 0xFFFFFFFFu);
  EXPECT_EQ(Dev().GetRenderState(RenderState::NormalizeNormals), 1u);
  EXPECT_EQ(Dev().GetRenderState(RenderState::FogEnable), 1u);
  EXPECT_EQ(Dev().GetRenderState(RenderState::FogColor), 0x00415E74u);
  EXPECT_EQ(Dev().GetRenderState(RenderState::RangeFogEnable), 1u);
  EXPECT_EQ(Dev().GetRenderState(RenderState::AlphaRef), 1u);
  EXPECT_EQ(Dev().GetRenderState(RenderState::CullMode), static_cast<std::uint32_t>(plat::render::Cull::None));
  for (int i = 0; i < CDXDraw::kEffectCount; ++i) EXPECT_NE(g_DXDraw.GetEffect(i), nullptr) << i;
  // Without a toon image start-up still succeeds; both render targets exist.
  EXPECT_EQ(g_DXDraw.TextureSlot(0), nullptr);
  ASSERT_NE(g_DXDraw.TextureSlot(1), nullptr);
  ASSERT_NE(g_DXDraw.TextureSlot(2), nullptr);
  EXPECT_EQ(g_DXDraw.TextureSlot(1)->Width(), 1024);
  EXPECT_NE(g_DXDraw.TargetSurface(1), nullptr);
}

TEST_F(GraphicsTest, DeviceCreationFailureShowsItsMessage) {
  g_DXDraw.Release();
  g_GraphicsDevice.Release();
  plat::ClearRecordedMessageBoxes();
  plat::ArmFault(plat::Fault::CreateGraphicsDevice);
  EXPECT_FALSE(g_GraphicsDevice.Create(plat::WindowToken{true}, 0, 0, true));
  ASSERT_EQ(plat::RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(plat::RecordedMessageBoxes()[0].text, "D3Dデバイスの作成に失敗");
  EXPECT_EQ(plat::RecordedMessageBoxes()[0].caption, "DirectX-Error");
  EXPECT_FALSE(g_DXDraw.BeginScene());
  g_GraphicsDevice.Release();  // safe on a device that never came up
  plat::ClearFaults();
  EXPECT_TRUE(g_GraphicsDevice.Create(plat::WindowToken{true}, 0, 0, true));
  EXPECT_TRUE(g_DXDraw.Init());
}

TEST_F(GraphicsTest, ToggleSwitchesToFullScreenAndBackAndKeeps2DStates) {
  ASSERT_FALSE(plat::render::WindowIsFullscreen());
  auto targetBefore = g_DXDraw.TextureSlot(1);
  g_DXDraw.ToggleFullscreen();
  EXPECT_FALSE(g_GraphicsDevice.PresentParams().windowed);
  EXPECT_TRUE(plat::render::WindowIsFullscreen());
  EXPECT_FALSE(plat::render::CursorVisible());
  EXPECT_EQ(g_GraphicsDevice.PresentParams().backBufferFormat, plat::render::Format::X8R8G8B8);
  EXPECT_EQ(g_GraphicsDevice.Width(), 640);
  // Render targets are made again; the 2D states are back after the reset.
  EXPECT_NE(g_DXDraw.TextureSlot(1), targetBefore);
  EXPECT_EQ(Dev().GetRenderState(RenderState::CullMode), static_cast<std::uint32_t>(plat::render::Cull::None));
  EXPECT_EQ(Dev().GetRenderState(RenderState::ZWriteEnable), 0u);
  EXPECT_EQ(CDXDraw::CurrentBlendMode(), -1);

  // A mirrored sprite still draws after the switch.
  Handle tex = Load(WriteSolid("s.bmp", 8, 8, 0xFFFFFFFFu));
  CSprite sprite;
  sprite.Set(tex, 0, 0, 8, 8, 4, 4);
  sprite.SetScale(-1.0f, 1.0f);
  BeginFrame();
  sprite.Draw(50.0f, 50.0f);
  EndFrame();
  EXPECT_EQ(Px(50, 50), 0xFFFFFFFFu);

  g_DXDraw.ToggleFullscreen();
  EXPECT_TRUE(g_GraphicsDevice.PresentParams().windowed);
  EXPECT_FALSE(plat::render::WindowIsFullscreen());
  EXPECT_TRUE(plat::render::CursorVisible());
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

TEST_F(GraphicsTest, FailedSwitchKeepsTheWindowAndRecoversOnTheNextFrame) {
  plat::ArmFault(plat::Fault::ResetGraphicsDevice);
  g_DXDraw.ToggleFullscreen();
  EXPECT_TRUE(g_GraphicsDevice.PresentParams().windowed);
  EXPECT_FALSE(plat::render::WindowIsFullscreen());
  EXPECT_TRUE(Dev().IsLost());

  // While the switch keeps failing, each frame retries quietly.
  const auto presents = Dev().Stats().presents;
  for (int i = 0; i < 3; ++i) {
    BeginFrame();
    EndFrame();
  }
  EXPECT_EQ(Dev().Stats().presents, presents);
  EXPECT_TRUE(plat::RecordedMessageBoxes().empty());

  plat::ClearFaults();
  BeginFrame();
  EndFrame();  // Present reports the lost device; the reset inside succeeds
  EXPECT_FALSE(Dev().IsLost());
  EXPECT_TRUE(g_GraphicsDevice.PresentParams().windowed);
  BeginFrame();
  g_DXDraw.FillRect(0.0f, 0.0f, 4.0f, 4.0f, 0xFF00FF00u);
  EndFrame();
  EXPECT_EQ(Dev().Stats().presents, presents + 1);
  EXPECT_EQ(Px(1, 1), 0xFF00FF00u);
  EXPECT_EQ(Dev().GetRenderState(RenderState::CullMode), static_cast<std::uint32_t>(plat::render::Cull::None));

  // The device lock is free after a frame that reset the device.
  bool locked = false;
  std::thread other([&] {
    g_GraphicsDevice.Lock();
    locked = true;
    g_GraphicsDevice.Unlock();
  });
  other.join();
  EXPECT_TRUE(locked);
}

TEST_F(GraphicsTest, ToonTextureLoadsOnceAndSurvivesResets) {
  g_DXDraw.Release();
  std::filesystem::create_directories(dir_ / "data" / "directx");
  BmpImage toon;
  toon.width = 32;
  toon.height = 8;
  toon.bitsPerPixel = 24;
  toon.argb.assign(32 * 8, 0xFF808080u);
  ASSERT_TRUE(WriteBmp((dir_ / "data" / "directx" / "toon.bmp").string(), toon));
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  ASSERT_TRUE(g_DXDraw.Init());
  auto loaded = g_DXDraw.TextureSlot(0);
  ASSERT_NE(loaded, nullptr);
  std::filesystem::remove(dir_ / "data" / "directx" / "toon.bmp");
  g_DXDraw.ToggleFullscreen();
  g_DXDraw.ToggleFullscreen();
  std::filesystem::current_path(previous);
  EXPECT_EQ(g_DXDraw.TextureSlot(0), loaded);
}

TEST_F(GraphicsTest, EffectsDropTheirTexturesAcrossAReset) {
  plat::render::Effect* effect = g_DXDraw.GetEffect(0);
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->HasParameter("mTransform"));
  EXPECT_TRUE(effect->HasParameter("Tex2"));
  EXPECT_FALSE(g_DXDraw.GetEffect(2)->HasParameter("Tex0"));
  EXPECT_TRUE(g_DXDraw.GetEffect(5)->SetFloat("Alpha", 0.5f));
  EXPECT_FALSE(g_DXDraw.GetEffect(5)->SetFloat("mTransform", 0.5f));
  ASSERT_TRUE(effect->SetTexture("Tex2", g_DXDraw.TextureSlot(2)));
  g_DXDraw.ToggleFullscreen();
  EXPECT_EQ(effect->GetTexture("Tex2"), nullptr);
  EXPECT_FALSE(effect->IsLost());
  EXPECT_TRUE(effect->SetTexture("Tex2", g_DXDraw.TextureSlot(2)));

  std::string error;
  const char bad[] = "effect 1\nparam matrix\n";
  EXPECT_EQ(plat::render::Effect::Create(Dev(), {bad, sizeof(bad) - 1}, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(GraphicsTest, MeshPassesSwitchTargetsAndCallTheirRoutine) {
  g_DXDraw.SelectMeshPass(2);  // draws into render target B
  EXPECT_EQ(CDXDraw::SelectedMeshPass(), 2);
  EXPECT_EQ(Dev().GetRenderTarget(), g_DXDraw.TargetSurface(1));
  int subsets = 0;
  MeshContainerEx mesh;
  mesh.SetName("body");
  mesh.materials.resize(2);
  mesh.drawSubset = [&](plat::render::Effect& effect, std::size_t) {
    plat::render::Matrix m;
    EXPECT_TRUE(effect.GetMatrix("mTransform", &m));
    ++subsets;
  };
  g_DXDraw.DrawMesh(mesh, plat::render::Matrix::Identity());
  EXPECT_EQ(subsets, 2);  // one subset per material
  g_DXDraw.SelectMeshPass(0);
  EXPECT_EQ(Dev().GetRenderTarget(), Dev().BackBuffer());
  g_DXDraw.DrawMesh(mesh, plat::render::Matrix::Identity());
  EXPECT_EQ(subsets, 4);
  mesh.Release();
  EXPECT_TRUE(mesh.name.empty());
  EXPECT_TRUE(mesh.TextureOf(0).IsNull());

  // A render target drawn over the screen.
  g_DXDraw.SelectMeshPass(3);  // render target A
  Dev().Clear(plat::render::kClearTarget, 0xFF336699u, 1.0f, 0);
  g_DXDraw.SelectMeshPass(0);
  Apply2DStates();
  BeginFrame();
  g_DXDraw.DrawTargetTexture(1);
  EndFrame();
  EXPECT_EQ(Px(320, 240), 0xFF336699u);
}
