#pragma once
// The one world object shared by every screen and every play object.

class CWorld {
 public:
  CWorld() = default;
  ~CWorld() { Release(); }

  void SetRenderStates();
  bool Load();
  void Release();
};

extern CWorld g_World;
