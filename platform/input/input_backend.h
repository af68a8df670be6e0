#pragma once
// What the two back ends of the input layer provide. Internal to
// platform/input: focus, acquisition and refusals are handled once, in
// input.cpp, on top of these.
#include <SDL.h>

#include <cstdint>
#include <span>

#include "platform/backend.h"
#include "platform/input/input.h"

namespace plat {

struct Joystick {
  Backend backend = Backend::Headless;
  int index = 0;
  bool acquired = false;
  SDL_Joystick* sdl = nullptr;
};

namespace sdl_input {
bool Open();
void Close();
// Fills the whole state from SDL's keyboard state.
void ReadKeys(std::span<std::uint8_t, kKeyStateSize> keys);
int Count();
SDL_Joystick* OpenDevice(int index);
void CloseDevice(SDL_Joystick* device);
JoystickCaps Caps(SDL_Joystick* device);
bool Attached(SDL_Joystick* device);
void Refresh();
void ReadState(SDL_Joystick* device, JoystickState& state);
}  // namespace sdl_input

namespace headless_input {
void ReadKeys(std::span<std::uint8_t, kKeyStateSize> keys);
int Count();
bool CanOpen(int index);
bool Attached(int index);
JoystickCaps Caps(int index);
void ReadState(int index, JoystickState& state);
}  // namespace headless_input

}  // namespace plat
