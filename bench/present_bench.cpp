// What showing one finished frame costs in a real window: the device's
// Present, from the 640 x 480 frame in memory to SDL presenting it, for each
// kind of device the game may get. Needs a display; run it under
// `xvfb-run -a -s "-screen 0 1280x1024x24" build-o2/bench/present_bench`.
//
// "CPU" is the calling thread's time (the game's main thread); the
// "/process_time" runs also count the threads the display's OpenGL starts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "platform/backend.h"
#include "platform/frame_buffer.h"
#include "platform/render/device.h"
#include "platform/window.h"

namespace {

using plat::render::DeviceKind;

// The sdl back end and its window, started once for the whole run: the
// benchmark library calls each benchmark several times, and starting SDL's
// video again in one process does not always find the display. Empty when
// they stand, else why not.
const std::string& StartWindow() {
  static const std::string error = [] {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return std::string("no display: run under xvfb-run -a");
    std::string why;
    if (!plat::Init(plat::Backend::Sdl, &why)) return why;
    plat::WindowDesc desc;
    desc.title = "present_bench";
    if (!plat::CreateMainWindow(desc)) return std::string("no window");
    plat::ShowMainWindow();
    return std::string();
  }();
  return error;
}

std::unique_ptr<plat::render::Device> MakeDevice(DeviceKind kind) {
  plat::render::PresentParams params;
  params.backBufferWidth = plat::kFrameWidth;
  params.backBufferHeight = plat::kFrameHeight;
  params.backBufferFormat = plat::render::Format::X8R8G8B8;
  params.windowed = true;
  params.immediate = true;
  const auto adapter = plat::render::Adapter::Open();
  return adapter ? adapter->CreateDevice(kind, params) : nullptr;
}

// Changes a band of the frame each time, so nothing along the way can show
// an unchanged picture for free.
void DrawSomething(std::span<std::uint32_t> pixels, std::uint32_t frame) {
  const std::size_t row = (frame * 7) % plat::kFrameHeight;
  for (std::size_t y = row; y < row + 8 && y < plat::kFrameHeight; ++y) {
    for (std::size_t x = 0; x < plat::kFrameWidth; ++x)
      pixels[y * plat::kFrameWidth + x] = 0xFF000000u | frame * 0x010203u;
  }
}

void BM_Present(benchmark::State& state) {
  if (!StartWindow().empty()) {
    state.SkipWithError(StartWindow().c_str());
    return;
  }
  const auto device = MakeDevice(static_cast<DeviceKind>(state.range(0)));
  if (!device) {
    state.SkipWithError("this kind of device cannot be made here");
    return;
  }
  const std::span<std::uint32_t> pixels = plat::FramePixels();
  std::uint32_t frame = 0;
  for (auto _ : state) {
    DrawSomething(pixels, ++frame);
    if (device->Present() != plat::render::Result::Ok) state.SkipWithError("present failed");
  }
  state.SetItemsProcessed(state.iterations());
}

void Kinds(benchmark::internal::Benchmark* b) {
  b->ArgName("kind");
  for (DeviceKind kind : {DeviceKind::Hardware, DeviceKind::HardwareSoftwareVertices, DeviceKind::Reference}) {
    b->Arg(static_cast<int>(kind));
  }
}

}  // namespace

BENCHMARK(BM_Present)->Apply(Kinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present)->Apply(Kinds)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
