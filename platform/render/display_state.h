#pragma once
// What the headless back end remembers of the window it does not have.
namespace plat::render {

struct HeadlessDisplayState {
  bool fullscreen = false;
  bool cursorVisible = true;
};

HeadlessDisplayState& HeadlessDisplay();

}  // namespace plat::render
