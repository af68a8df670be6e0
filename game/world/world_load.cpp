/*
 * Builds and tears down everything the world plays with. Load clears the stage state, starts the
 * music and sound effects, sets the default input and overlays the saved key configuration,
 * switches to the program's folder, loads the graphics banks, creates the player, the object lists
 * and the display, and only then sets loaded_. Release undoes this and clears loaded_ first. A
 * second Load calls Release itself, so the world can be rebuilt in the same process.
 * SetRenderStates puts the device into point-sampled, alpha-blended drawing, and PollInput calls
 * it again after each fullscreen toggle.
 */
#include <cstdio>
#include <string>

#include "engine/graphics/graphics_device.h"
#include "engine/sound/bgm_player.h"
#include "engine/sound/sound_manager.h"
#include "engine/util/app_directory.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/key_config_file.h"
#include "game/world/world.h"
#include "platform/system.h"

namespace {

// snprintf cuts the result to 63 characters, and the buffer always ends in a terminator.
std::string Numbered(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

}  // namespace

// Does nothing while there is no device, so it can be called before the graphics are up.
void CWorld::SetRenderStates() {
  plat::render::Device* device = g_GraphicsDevice.GetDevice();
  if (!device) return;
  using plat::render::RenderState;
  using plat::render::SamplerState;
  using plat::render::StageState;
  // Point filtering on all three filters takes the nearest texel, so scaled sprites keep hard
  // pixel edges.
  device->SetSamplerState(0, SamplerState::MagFilter, plat::render::Filter::Point);
  device->SetSamplerState(0, SamplerState::MinFilter, plat::render::Filter::Point);
  device->SetSamplerState(0, SamplerState::MipFilter, plat::render::Filter::Point);
  // Without depth writes, what ends up on top depends only on the back-to-front order that Draw
  // keeps.
  device->SetRenderState(RenderState::ZWriteEnable, 0u);
  // With SrcAlpha and InvSrcAlpha, a pixel becomes source × a + destination × (1 − a).
  device->SetRenderState(RenderState::SrcBlend, plat::render::BlendFactor::SrcAlpha);
  device->SetRenderState(RenderState::DestBlend, plat::render::BlendFactor::InvSrcAlpha);
  device->SetRenderState(RenderState::CullMode, plat::render::Cull::None);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1u);
  // An alpha reference of 1 with GreaterEqual drops every texel whose alpha is 0 before it is
  // blended.
  device->SetRenderState(RenderState::AlphaTestEnable, 1u);
  device->SetRenderState(RenderState::AlphaRef, 1u);
  device->SetRenderState(RenderState::AlphaFunc, plat::render::Compare::GreaterEqual);
  // The texture's alpha is multiplied by the current alpha, so a vertex alpha can fade a sprite.
  device->SetTextureStageState(0, StageState::AlphaOp, plat::render::TextureOp::Modulate);
  device->SetTextureStageState(0, StageState::ColorArg1, plat::render::TextureArg::Texture);
  device->SetTextureStageState(0, StageState::ColorArg2, plat::render::TextureArg::Diffuse);
  device->SetTextureStageState(0, StageState::AlphaArg1, plat::render::TextureArg::Texture);
  device->SetTextureStageState(0, StageState::AlphaArg2, plat::render::TextureArg::Current);
}

// Returns true on every path.
bool CWorld::Load() {
  if (loaded_) Release();

  // The stage state as the world is made, before anything reads it (the
  // player's reset asks which stage is played), so that a world loaded again
  // in the same process (the engine restarted) starts as the first load does:
  // nothing of an earlier run's stage carries over.
  stageNumber = -1;
  allClear = retryBanner = 0;
  stageStateTimer = playTimer = freezeTimer = 0;
  for (auto& word : bossBeaten) word = 0;
  for (auto& word : bossRushCount) word = 0;
  // Every link is 0 here, whereas StartStage sets each link to its own index.
  for (auto& link : warpLinks) link = 0;
  // An overlay alpha of 0 makes DrawOverlay paint nothing.
  overlayDepth = overlayAlpha = overlayRed = overlayGreen = overlayBlue = 0;
  shakeX = shakeY = 0.0f;

  // The music pack, the sound effects and "config.dat" come from the folder
  // the game was started in.
  g_BgmPlayer.StartThread();
  g_BgmPlayer.SetArchive("talvenikbgm.dat");
  g_SoundManager.Init();
  // Effect n comes from the formatted name; for example, n = 12 reads "data/se/0012.wav".
  for (int n = 0; n < kSoundEffects; ++n) g_SoundManager.Load(soundEffects[n], Numbered("data/se/%04d.wav", n).c_str());

  // The defaults are bound first. LoadConfig returns early on a missing or unreadable file, and
  // the defaults then stay in force.
  SetDefaultInputConfigs(keyboardConfig, joystickConfig);
  keyboardBinding.SetConfig(keyboardConfig);
  joystickBinding.SetConfig(joystickConfig);
  // The path is made absolute before the folder changes, so SaveConfig later writes to the same
  // file that was read here.
  configPath_ = plat::CurrentDirectory() + "/config.dat";
  LoadConfig();

  // Everything after this comes from the program's own folder.
  g_AppDirectory.SetCurrent();
  playerBank.Load("data/player");
  shotBank.Load("data/bullet");
  // For example, bank 3 loads "data/enemy/enemy0003".
  for (int n = 0; n < kEnemyBanks; ++n) enemyBanks[n].Load(Numbered("data/enemy/enemy%04d", n).c_str());
  enemyBulletBank.Load("data/enemy/bullet0000");
  effectBank.Load("data/effect");
  eventBank.Load("data/enemy/event0000");

  player = std::make_unique<CPlayer>();
  // The player reads mergedInput, which PollInput rebuilds each frame.
  player->Init(&mergedInput, playerBank.patterns);
  stageMap = std::make_unique<CStageMap>();
  enemyList = std::make_unique<CEnemyList>();
  enemyBulletList = std::make_unique<CEnemyBulletList>();
  dropItemList = std::make_unique<CDropItemList>();
  effectList = std::make_unique<CEffectList>();
  eventObjectList = std::make_unique<CEventObjectList>();
  // The display keeps a pointer to the player, so the player must exist first.
  display.Init(player.get());

  // StartStage later switches this to Entry.
  stageState = 1;  // Play
  inputEnabled = 1;
  eventObjectsEnabled = 1;
  showPassword = 0;
  cameFromItemGet = 0;
  for (auto& cleared : clearedStages) cleared = 0;
  shakeAmplitude = 0.0f;
  shakePhase = 0.0f;
  // Set last: Draw, Update, StartStage and ClearObjects all check loaded_ before they touch the
  // objects made above.
  loaded_ = true;
  return true;
}

// On an unloaded world this returns at once, so a second call does nothing.
void CWorld::Release() {
  if (!loaded_) return;
  loaded_ = false;
  g_BgmPlayer.Close();
  for (auto& effect : soundEffects) {
    // Each effect is released and reset before the manager shuts down.
    g_SoundManager.Release(effect);
    effect.Reset();
  }
  g_SoundManager.Shutdown();
  // The display is released before the player it points to is destroyed.
  display.Release();
  player.reset();
  stageMap.reset();
  enemyList.reset();
  enemyBulletList.reset();
  dropItemList.reset();
  effectList.reset();
  eventObjectList.reset();
  enemyBulletBank.Unload();
  shotBank.Unload();
  playerBank.Unload();
  for (auto& bank : enemyBanks) bank.Unload();
  effectBank.Unload();
  eventBank.Unload();
}
