#pragma once
// Where the game starts: the title, or (for tests and scripted runs) a stage
// of choice, reached through the stage intro for the eight normal stages and
// straight for the others.
#include <cstdint>
#include <string>

inline constexpr std::int32_t kNoStartStage = -1;
inline constexpr std::int32_t kMaxStartStage = 15;

// kNoStartStage: the title. Other values outside 0 ... 15 are ignored.
void SetStartStage(std::int32_t stage);
std::int32_t StartStageNumber();
// The first screen for the framework.
std::int32_t FirstScene();
// Prepares the chosen stage once the world has loaded (nothing for the title).
void ApplyStartPoint();
// Reads TALVENIK_STAGE ("" or unset: the title). False with a message on a
// value that is not a stage number 0-15.
bool ConfigureStartFromEnvironment(std::string* error);
