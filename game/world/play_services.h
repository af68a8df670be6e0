#pragma once
// What the enemies library's behaviour routines may ask of the world, as free
// functions over the one world object: spawning, sounds and music, the
// screen's flash and shake, the stage's view and timers, the boss rush's
// bookkeeping and where the player stands. The routines see nothing else of
// the world (enemies/behaviour_services.h states their whole boundary).
#include <cstdint>
#include <optional>

namespace world {

// Spawning, as the world's services of the same names do.
void SpawnEffect(std::int32_t kind, float x, float y, std::int8_t direction);
void SpawnEffectWithParam(std::int32_t kind, float x, float y, std::int8_t direction, float angle);
void SpawnEnemy(std::int32_t set, std::int32_t index, float x, float y, std::int8_t direction);
void SpawnEnemyBullet(std::int32_t pattern, float x, float y, float speed, float angle, std::uint16_t damage,
                      std::uint16_t kind);
// kind >= 0: that item, kept until taken; negative: a random pick (most often nothing).
void DropItem(std::int32_t kind, float x, float y);

// Sound and music.
void PlaySE(std::int32_t n);
void PlayBGM(const char* path);
void StopBGM();

// The stage's switches and the screen's effects.
void SetEventObjectsEnabled(std::uint8_t enabled);
void SetWarpLink(std::int32_t index, std::int8_t value);
// n counts restart points from 1.
void SetRestartPoint(std::int32_t n);
void SetFlash(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t depth);
void SetShake(float amplitude);
// The flash's alpha as it stands.
std::uint8_t FlashAlpha();

// Stage queries: the view's left and top edges (0 with no stage map), the
// stage number (-1 none) and the frames played in the stage.
float ViewX();
float ViewY();
std::int32_t StageNumber();
std::int32_t PlayTimer();

// The boss rush's bookkeeping: the bosses beaten in it, and the flag set by
// each defeat for the rush's door keeper.
std::uint32_t& BossRushCount();
std::uint32_t& BossBeaten();

// Where the player stands: feet centre and height.
struct PlayerPlace {
  float x = 0.0f;
  float y = 0.0f;
  std::int32_t height = 0;
};
// Empty without a player.
std::optional<PlayerPlace> Player();
// The push a carrier (both axes) or the wind (across only) hands the player
// this frame; nothing without a player.
void SetPlayerPush(float pushX, float pushY);
void SetPlayerPushX(float pushX);

}  // namespace world
