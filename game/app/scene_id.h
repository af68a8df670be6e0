#pragma once
// The number of each screen; the application object builds the screen for it.
namespace SceneId {
enum : int {
  Title = 0,
  StageSelect = 1,
  StageIntro = 2,
  Stage = 3,
  ItemGet = 4,
  ItemGetAgain = 5,
  GameOver = 6,
  CastleMap = 7,
  Password = 8,
  KeyConfig = 9,
  Ending = 10,
  Quit = 11,  // no screen: the program ends
};
}  // namespace SceneId
