/*
 * Chooses where the game starts. g_startStage, set directly or from the TALVENIK_STAGE environment
 * variable, decides the first scene, and ApplyStartPoint prepares that stage in the world. Stages
 * below CWorld::kStages go through the intro; higher ones open at once.
 */
#include "game/app/start_point.h"

#include <charconv>

#include "game/app/scene_id.h"
#include "game/world/world.h"
#include "platform/system.h"

namespace {

std::int32_t g_startStage = kNoStartStage;

}  // namespace

void SetStartStage(std::int32_t stage) {
  // Values outside the range are dropped silently and keep the previous choice.
  if (stage == kNoStartStage || (stage >= 0 && stage <= kMaxStartStage)) g_startStage = stage;
}

std::int32_t StartStageNumber() { return g_startStage; }

std::int32_t FirstScene() {
  if (g_startStage == kNoStartStage) return SceneId::Title;
  return g_startStage < CWorld::kStages ? SceneId::StageIntro : SceneId::Stage;
}

void ApplyStartPoint() {
  if (g_startStage != kNoStartStage) g_World.StartStage(g_startStage);
}

bool ConfigureStartFromEnvironment(std::string* error) {
  const std::string text = plat::GetEnv("TALVENIK_STAGE");
  // An empty or unset variable is not an error. The title stays the start.
  if (text.empty()) return true;
  std::int32_t stage = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stage);
  // std::from_chars rejects leading spaces and a "+", and the end check rejects trailing text such
  // as "3a".
  if (ec != std::errc() || end != text.data() + text.size() || stage < 0 || stage > kMaxStartStage) {
    if (error) *error = "TALVENIK_STAGE must be a stage number from 0 to 15, not \"" + text + "\"";
    return false;
  }
  SetStartStage(stage);
  return true;
}
