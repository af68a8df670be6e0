/*
 * Sets the player up once per run: the shot lists are created and the stock is emptied before
 * Reset(0) starts the new game. With null patterns, the default size is kept.
 */
#include "game/objects/player.h"

#include "game/world/pattern.h"

void CPlayer::Init(MergedInput* mergedInput, Pattern* playerPatterns) {
  input = mergedInput;
  patterns = playerPatterns;
  shots = std::make_unique<CPlayerShotList>();
  boardShots = std::make_unique<CPlayerShotList>();
  if (patterns) {
    width = patterns->width;
    height = patterns->height;
  }
  for (auto& slot : stock) slot = 0;
  Reset(0);
}
