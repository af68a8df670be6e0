/*
 * Brings up the drawing device and restores it after a mode change. Create opens the adapter,
 * reads the display mode, fills the presentation parameters, tries device kinds from hardware down
 * to the reference rasteriser and then calls SetDefaultStates, which sets sampling, one white
 * directional light, view and projection, fog and alpha blending. Reset reapplies the stored
 * parameters after the caller changed the windowed flag and reports a failure that persists only
 * once. Release drops the buffer, the device and the adapter, in that order.
 */
#include "engine/graphics/graphics_device.h"

#include <bit>
#include <cmath>

#include "engine/graphics/view_math.h"
#include "engine/util/angles.h"
#include "platform/message_box.h"

namespace {

using plat::render::BlendFactor;
using plat::render::Compare;
using plat::render::Cull;
using plat::render::DeviceKind;
using plat::render::Filter;
using plat::render::RenderState;
using plat::render::SamplerState;
using plat::render::Vec3;

}  // namespace

bool CGraphicsDevice::Create(plat::WindowToken window, int width, int height, bool immediate) {
  d3d_ = plat::render::Adapter::Open();
  if (!d3d_) {
    ShowError("D3Dオブジェクトの作成に失敗");
    return false;
  }
  if (!d3d_->GetDisplayMode(&displayMode_)) {
    ShowError("ディスプレイモードの取得に失敗");
    return false;
  }

  presentParams_ = plat::render::PresentParams{};
  // Both sizes must be positive to be used; otherwise the window's client size is taken, and 640 ×
  // 480 when even that cannot be read.
  if (width > 0 && height > 0) {
    presentParams_.backBufferWidth = width;
    presentParams_.backBufferHeight = height;
  } else if (!plat::render::WindowClientSize(&presentParams_.backBufferWidth, &presentParams_.backBufferHeight)) {
    presentParams_.backBufferWidth = 640;
    presentParams_.backBufferHeight = 480;
  }
  presentParams_.backBufferFormat = displayMode_.format;
  presentParams_.backBufferCount = 1;
  // The device is always created windowed; full screen is reached only through Reset after the
  // caller clears this flag.
  presentParams_.windowed = true;
  presentParams_.autoDepthStencil = true;
  presentParams_.depthStencilFormat = plat::render::Format::D16;
  presentParams_.discardDepthStencil = true;
  presentParams_.fullScreenRefreshRate = 0;
  presentParams_.immediate = immediate;
  (void)window;

  // Kinds are tried in order: hardware, then hardware with software vertex processing, then the
  // reference device. The first that succeeds is kept.
  for (DeviceKind kind : {DeviceKind::Hardware, DeviceKind::HardwareSoftwareVertices, DeviceKind::Reference}) {
    device_ = d3d_->CreateDevice(kind, presentParams_);
    if (device_) break;
  }
  if (!device_) {
    ShowError("D3Dデバイスの作成に失敗");
    return false;
  }
  // The device's own copy of the parameters replaces the one built above, so Reset, Width and
  // Height see any value the device filled in.
  presentParams_ = device_->Params();
  sharedBuffer_ = std::make_unique<std::uint8_t[]>(1024);
  resetFailureShown_ = false;
  // States are applied here after creation only; Reset does not call SetDefaultStates.
  SetDefaultStates();
  return true;
}

void CGraphicsDevice::SetDefaultStates() {
  plat::render::Device* d = device_.get();
  if (!d) return;
  d->SetRenderState(RenderState::Lighting, 0u);
  d->SetRenderState(RenderState::DitherEnable, 1u);
  d->SetRenderState(RenderState::ZEnable, plat::render::ZBuffer::On);
  d->SetRenderState(RenderState::CullMode, Cull::CounterClockwise);
  d->SetRenderState(RenderState::Ambient, 0xFFFFFFFFu);
  d->SetRenderState(RenderState::NormalizeNormals, 1u);
  d->SetRenderState(RenderState::ShadeMode, plat::render::ShadeMode::Gouraud);
  d->SetSamplerState(0, SamplerState::MagFilter, Filter::Linear);
  d->SetSamplerState(0, SamplerState::MinFilter, Filter::Linear);
  d->SetSamplerState(0, SamplerState::MipFilter, Filter::Linear);

  // Light 0 is set and enabled although lighting is switched off above, so it takes effect only
  // once a caller turns lighting on.
  plat::render::Light light;
  light.type = plat::render::LightType::Directional;
  light.diffuse = light.specular = light.ambient = plat::render::ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
  light.position = Vec3{0.0f, 500.0f, 0.0f};
  light.direction = Normalize(Vec3{1.0f, -1.0f, 1.0f});
  light.range = 2000.0f;
  d->SetLight(0, light);
  d->LightEnable(0, true);

  // Left-handed view from 3 units along +z towards a point 0.7 up the y axis; the projection is a
  // 45° field at 4:3 with near and far planes at 500 and 16000.
  d->SetTransform(plat::render::TransformKind::View,
                  LookAtLH(Vec3{0.0f, 0.0f, 3.0f}, Vec3{0.0f, 0.7f, 0.0f}, Vec3{0.0f, 1.0f, 0.0f}));
  d->SetTransform(plat::render::TransformKind::Projection,
                  PerspectiveFovLH(angles::kPi / 4.0f, 4.0f / 3.0f, 500.0f, 16000.0f));

  d->SetRenderState(RenderState::FogEnable, 1u);
  d->SetRenderState(RenderState::FogColor, 0x00415E74u);
  d->SetRenderState(RenderState::FogTableMode, plat::render::FogMode::Linear);
  // Fog distances travel in the 32-bit state value as the float's bits, not as a converted
  // integer.
  d->SetRenderState(RenderState::FogStart, std::bit_cast<std::uint32_t>(500.0f));
  d->SetRenderState(RenderState::FogEnd, std::bit_cast<std::uint32_t>(60000.0f));
  d->SetRenderState(RenderState::RangeFogEnable, 1u);
  d->SetRenderState(RenderState::AlphaBlendEnable, 1u);
  // Alpha test with reference 1 and greater-or-equal rejects pixels of alpha 0, so fully
  // transparent texels write neither colour nor depth.
  d->SetRenderState(RenderState::AlphaTestEnable, 1u);
  d->SetRenderState(RenderState::AlphaRef, 1u);
  d->SetRenderState(RenderState::AlphaFunc, Compare::GreaterEqual);
  d->SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
  d->SetRenderState(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
}

bool CGraphicsDevice::Reset() {
  if (!device_) return false;
  // The pointer shows in a window and hides in full screen: set, not counted,
  // so repeated windowed resets cannot leave it showing in full screen.
  if (presentParams_.windowed) {
    plat::render::SetCursorVisible(true);
    // A windowed device uses the current display format; full screen uses X8R8G8B8.
    presentParams_.backBufferFormat = displayMode_.format;
  } else {
    plat::render::SetCursorVisible(false);
    presentParams_.backBufferFormat = plat::render::Format::X8R8G8B8;
  }
  const plat::render::Result result = device_->Reset(presentParams_);
  if (result != plat::render::Result::Ok) {
    // While the device stays lost every frame retries; one box per episode
    // is enough to tell the player.
    if (!resetFailureShown_) {
      // Only lost-device and invalid-call results show a box and mark the episode; any other
      // failure returns false silently.
      if (result == plat::render::Result::DeviceLost) {
        ShowError("デバイスの消失");
        resetFailureShown_ = true;
      } else if (result == plat::render::Result::InvalidCall) {
        ShowError("D3DERR_INVALIDCALL");
        resetFailureShown_ = true;
      }
    }
    return false;
  }
  // A success ends the episode, so the next failure shows a box again.
  resetFailureShown_ = false;
  if (presentParams_.windowed) {
    plat::render::PlaceWindowCentered(presentParams_.backBufferWidth, presentParams_.backBufferHeight);
  }
  return true;
}

void CGraphicsDevice::Release() {
  sharedBuffer_.reset();
  device_.reset();
  d3d_.reset();
}

void CGraphicsDevice::ShowError(const char* text) { plat::ShowMessageBox(text, "DirectX-Error"); }
