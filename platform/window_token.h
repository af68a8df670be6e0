#pragma once
// Opaque stand-ins for the window and module identities the engine passes
// around. There is one window and one module, so they carry no data beyond
// "present or not".
namespace plat {
struct WindowToken {
  bool valid = false;
  explicit operator bool() const { return valid; }
};
struct InstanceToken {
  bool valid = false;
  explicit operator bool() const { return valid; }
};
}  // namespace plat
