/*
 * Opens the platform input, the keyboard and the controllers attached at enumeration, then copies
 * their state into arrays on each poll for the readers to use. Init must succeed before
 * EnumJoysticks, which otherwise does nothing. Release closes everything and clears the arrays but
 * keeps joystickCount_, so the lookups and the poll loop check the array sizes as well as the
 * count.
 */
#include "engine/input/input_devices.h"

#include "platform/message_box.h"

bool CInputDevices::Init(plat::WindowToken window, plat::InstanceToken instance) {
  window_ = window;
  instance_ = instance;
  // A repeated call only replaces the tokens; the platform input is opened once.
  if (inputOpen_) return true;
  if (!plat::OpenInput()) {
    ShowError("DirectInputオブジェクトの作成に失敗");
    return false;
  }
  inputOpen_ = true;
  return true;
}

bool CInputDevices::InitKeyboard() {
  if (keyboardOpen_) return true;
  if (!plat::OpenKeyboard()) {
    ShowError("キーボードの初期化に失敗");
    return false;
  }
  keyboardOpen_ = true;
  plat::AcquireKeyboard();  // a refusal only means the first poll reads nothing
  return true;
}

bool CInputDevices::EnumJoysticks() {
  // With no open input there is nothing to enumerate; the result is true with no controllers.
  if (!inputOpen_) return true;
  int attached = 0;
  if (!plat::CountJoysticks(attached)) {
    ShowError("デバイスの列挙に失敗");
    return false;
  }
  for (int index = 0; index < attached; ++index) {
    plat::Joystick* joystick = plat::OpenJoystick(index);
    // A controller that cannot be opened ends the list; earlier ones stay.
    if (!joystick) break;
    joysticks_.push_back(joystick);
    joystickCaps_.push_back(plat::GetJoystickCaps(joystick));
  }
  joystickCount_ = static_cast<std::uint8_t>(joysticks_.size());
  // Zeroed states read as centred with nothing pressed until the first poll.
  joystickStates_.assign(joystickCount_, plat::JoystickState{});
  return true;
}

void CInputDevices::PollKeyboard() {
  // On a failed read the keyboard is acquired again and the state cleared, so a key held when the
  // focus was lost does not stay down.
  if (!plat::ReadKeyboard(keyState_)) {
    plat::AcquireKeyboard();
    keyState_.fill(0);
  }
}

void CInputDevices::PollJoysticks() {
  for (int number = 0; number < joystickCount_; ++number) {
    // After Release the count outlives the emptied vectors, so this check ends the loop at once.
    if (static_cast<std::size_t>(number) >= joysticks_.size()) break;
    plat::Joystick* joystick = joysticks_[static_cast<std::size_t>(number)];
    if (!joystick) continue;
    // A failed poll only triggers a re-acquire; the read below still runs.
    if (!plat::PollJoystick(joystick)) plat::AcquireJoystick(joystick);
    if (static_cast<std::size_t>(number) < joystickStates_.size()) {
      plat::ReadJoystick(joystick, joystickStates_[static_cast<std::size_t>(number)]);
    }
  }
}

const plat::JoystickState* CInputDevices::JoystickState(int number) const {
  if (number < 0 || static_cast<std::size_t>(number) >= joystickStates_.size()) return nullptr;
  return &joystickStates_[static_cast<std::size_t>(number)];
}

const plat::JoystickCaps* CInputDevices::GetJoystickCaps(int number) const {
  if (number < 0 || number >= joystickCount_ || static_cast<std::size_t>(number) >= joystickCaps_.size()) {
    return nullptr;
  }
  return &joystickCaps_[static_cast<std::size_t>(number)];
}

void CInputDevices::Release() {
  if (keyboardOpen_) {
    plat::UnacquireKeyboard();
    plat::CloseKeyboard();
    keyboardOpen_ = false;
  }
  // Each controller is unacquired before it is closed.
  for (plat::Joystick*& joystick : joysticks_) {
    plat::UnacquireJoystick(joystick);
    plat::CloseJoystick(joystick);
    joystick = nullptr;
  }
  joysticks_.clear();
  joystickStates_.clear();
  joystickCaps_.clear();
  keyState_.fill(0);
  if (inputOpen_) {
    plat::CloseInput();
    inputOpen_ = false;
  }
  // The controller count stays as it was, as the bindings may still ask.
}

void CInputDevices::ShowError(const char* text) { plat::ShowMessageBox(text, "DInput-Error"); }
