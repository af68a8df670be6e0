#pragma once
// The music player: streams one track at a time on its own thread.
class CBgmPlayer {
 public:
  CBgmPlayer() = default;
};

extern CBgmPlayer g_BgmPlayer;
