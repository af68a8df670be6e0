#pragma once
// The two interfaces through which the framework drives the game: the
// application object (start, stop, build a screen by number) and the screen.

class CScene {
 public:
  virtual ~CScene() = default;
  virtual void Draw() = 0;
  virtual void PollInput() = 0;
  // One frame of logic; returns the number of the next screen (its own to stay).
  virtual int Update() = 0;
};

class CApplication {
 public:
  // Virtual so the framework can delete the game's object through this type.
  virtual ~CApplication() = default;
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  // A new screen for the number, or null for a number without a screen.
  virtual CScene* CreateScene(int sceneId) = 0;
};
