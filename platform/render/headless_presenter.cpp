// The headless back end shows nothing: the frame stays in memory, where the
// harness and the frame dumps read it. Window state is only remembered.
#include "platform/render/device.h"
#include "platform/render/display_state.h"

namespace plat::render {
namespace {

class HeadlessPresenter final : public Presenter {
 public:
  bool Present(const Surface&) override { return true; }
  bool SetWindowed(bool windowed) override {
    HeadlessDisplay().fullscreen = !windowed;
    return true;
  }
};

}  // namespace

HeadlessDisplayState& HeadlessDisplay() {
  static HeadlessDisplayState state;
  return state;
}

std::unique_ptr<Presenter> CreateHeadlessPresenter(const PresentParams&) {
  HeadlessDisplay().fullscreen = false;
  return std::make_unique<HeadlessPresenter>();
}

}  // namespace plat::render
