/*
 * Does its bookkeeping in the constructor: it marks the stage cleared, records the weapon's owner,
 * counts the owned weapons to pick `variant`, and loads faces, texts and music to match. Update
 * then counts frames and runs one of two timed scripts chosen by LongScript: A ends after frame
 * 900, and B after 1100 with a second flash for the special weapon. Both end by returning
 * ItemGetAgain (after setting the stage number to -1) or the password screen. That -1 makes the
 * next copy of the screen act as a second pass in the constructor, StayResult and DrawText.
 */
#include "game/app/item_get_scene.h"

#include <cstdio>

#include "engine/graphics/dx_draw.h"
#include "engine/graphics/texture_manager.h"
#include "engine/input/input_devices.h"
#include "engine/sound/bgm_player.h"
#include "game/app/scene_id.h"
#include "game/app/screen_basics.h"
#include "game/objects/player.h"
#include "game/world/password.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

namespace {

constexpr std::int32_t kFullVolume = 10000;
constexpr std::int32_t kSpecialWeapon = 9;
constexpr float kFigureX = 480.0f;
constexpr float kFigureY = 270.0f;

Handle LoadNumbered(const char* format, std::int32_t n) {
  char path[64];
  std::snprintf(path, sizeof path, format, n);
  return g_TextureManager.Load(path);
}

// The weapon's look flashes in for frames first < f < last (half of every
// ten frames) and stays from `last` on.
bool FlashShowsNew(std::int32_t f, std::int32_t first, std::int32_t last, bool* changed) {
  *changed = f > first && f <= last;
  // With first 308 and last 411, frame 309 (9 % 10) shows the old look, 310-314 the new, 315-319
  // the old, and so on up to 411, which shows the new. `changed` is false outside 309-411, so the
  // caller leaves the form alone there.
  return f == last || f % 10 < 5;
}

}  // namespace

CItemGetScene::CItemGetScene() {
  backgroundImage = g_TextureManager.Load("data/get/back0000.bmp");
  filmImage = g_TextureManager.Load("data/eye/film0000.bmp");
  eyeImage = g_TextureManager.Load("data/eye/eye0001.bmp");
  backgroundSprite.Set(backgroundImage, 0, 0, 640, 480);
  filmSprite.Set(filmImage, 0, 0, 640, 480);
  eyeSprite.Set(eyeImage, 0, 0, 64, 64, 32, 32);
  frameCounter = 0;
  // The next password screen shows the password; the next stage select
  // plays the castle's unlock when this was the eighth stage.
  g_World.showPassword = 1;
  g_World.cameFromItemGet = 1;

  const std::int32_t stage = g_World.stageNumber;
  // item is used 1-based below: weaponOwner[item - 1], face image number `item`, and text rows 2 *
  // item - 2 and the next.
  item = password::StageWeapon(stage);
  CPlayer* player = g_World.player.get();
  // Only the eight stages have a cleared flag.
  if (stage >= 0 && stage < CWorld::kStages) g_World.clearedStages[stage] = 1;
  std::int8_t character = 0;
  if (player) {
    // The second pass is always the first character's.
    if (item == kSpecialWeapon) player->character = 0;
    // Any character value other than 1 counts as the first character.
    character = player->character == 1 ? 1 : 0;
    ShowForm(0);
    player->x = kFigureX;
    player->y = kFigureY;
    player->direction = -1;
    player->SetAnimation(PlayerAnim::Walk);
    if (item == kSpecialWeapon) {
      player->specialOwned[0] = character;
    } else {
      player->weaponOwner[item - 1] = character;
    }
  }

  variant = 0;
  textImages[1] = g_TextureManager.Load("data/get/0002.bmp");
  // owned counts weapons with an owner (0 or more), and mine counts those owned by character 1,
  // including the weapon recorded just above. Without a player both stay 0, so the branches below
  // that write through `player` cannot run.
  int owned = 0, mine = 0;
  if (player) {
    for (std::int8_t owner : player->weaponOwner) {
      owned += owner >= 0 ? 1 : 0;
      mine += owner == 1 ? 1 : 0;
    }
  }
  const char* faceFormat = character == 1 ? "data/face/irsel%04d.bmp" : "data/face/tovren%04d.bmp";
  faceImages[0] = LoadNumbered(faceFormat, 0);
  faceImages[1] = LoadNumbered(faceFormat, item);
  faceImages[2] = LoadNumbered(faceFormat, kSpecialWeapon);
  if (character == 1) {
    textImages[0] = g_TextureManager.Load("data/get/0001.bmp");
    g_World.PlayBGM("data/bgm/item2.ogg");
    // For character 1, owned and mine both at 4 gives 3, mine at 4 with more owned gives 2, and
    // four owned in all without all being its own gives 4.
    if (owned == 4 && mine == 4) {
      player->specialOwned[1] = 1;
      variant = 3;
    } else if (mine == 4) {
      player->specialOwned[1] = 1;
      variant = 2;
    } else if (owned == 4) {
      variant = 4;
    }
  } else {
    textImages[0] = g_TextureManager.Load("data/get/0000.bmp");
    g_World.PlayBGM("data/bgm/item1.ogg");
    // For the first character, four owned clears specialOwned[0] and plays variant 1.
    if (owned == 4) {
      if (player) player->specialOwned[0] = 0;
      variant = 1;
    }
  }

  for (int i = 0; i < 3; ++i) faceSprites[i].Set(faceImages[i], 0, 0, 512, 512);
  itemText.Set(textImages[0], 0, 0, 512, 32, 256, 0);
  specialText.Set(textImages[1], 0, 0, 512, 32, 256, 0);
  faceShown = 0;
  // The screen opens nearly black and, from frame 52, thins by 2 a frame until it is clear at
  // frame 178.
  fadeAlpha = 254;
  musicVolume = kFullVolume;
  // A second pass always runs script A as variant 0, so it never asks for yet another pass.
  if (stage == -1) variant = 0;
}

CItemGetScene::~CItemGetScene() {
  for (Handle* image : {&backgroundImage, &filmImage, &eyeImage, &textImages[0], &textImages[1], &faceImages[0],
                        &faceImages[1], &faceImages[2]}) {
    g_TextureManager.Release(*image);
    image->Reset();
  }
}

void CItemGetScene::PollInput() {}

void CItemGetScene::ShowForm(std::int32_t form) {
  CPlayer* player = g_World.player.get();
  if (!player) return;
  // Character 1's patterns sit ten places after character 0's, so its weapon-3 form is pattern 13.
  const std::int32_t index = (player->character == 1 ? 10 : 0) + form;
  player->SetPattern(&g_World.playerBank.patterns[index]);
}

// Returns the number this screen runs under: the stage number of -1 set before ItemGetAgain marks
// the second pass.
int CItemGetScene::StayResult() const { return g_World.stageNumber == -1 ? SceneId::ItemGetAgain : SceneId::ItemGet; }

int CItemGetScene::Update() {
  g_World.PollInput();
  if (g_InputDevices.IsKeyDown(plat::dik::kEscape)) {
    g_World.StopBGM();
    return SceneId::Title;
  }
  if (CPlayer* player = g_World.player.get()) player->Animate();
  ++frameCounter;

  // The new weapon's colours flash in.
  bool changed = false;
  const bool showNew = FlashShowsNew(frameCounter, 308, 411, &changed);
  if (changed) {
    ShowForm(showNew ? item : 0);
    faceShown = showNew ? 1 : 0;
  }
  // LongScript depends only on variant, which is fixed in the constructor, so one script runs for
  // the whole screen.
  return LongScript() ? RunScriptB() : RunScriptA();
}

int CItemGetScene::RunScriptA() {
  CPlayer* player = g_World.player.get();
  // At frame 600 the figure takes off; from then on it moves 4 left and 8 up each frame.
  if (player && frameCounter == 600) {
    g_World.PlaySE(se::kTakeOff);
    player->SetAnimation(PlayerAnim::Air);
  }
  if (player && frameCounter > 600) {
    player->x -= 4.0f;
    player->y -= 8.0f;
  }
  // From frame 686 the cover darkens again and the music drops by 10 a frame. The volume is set
  // back to full after stopping, so the next music starts at full volume.
  if (frameCounter > 685) {
    if (fadeAlpha < 254) fadeAlpha = static_cast<std::uint8_t>(fadeAlpha + 2);
    musicVolume -= 10;
    g_BgmPlayer.SetVolume(musicVolume);
  } else if (frameCounter > 51 && fadeAlpha > 0) {
    fadeAlpha = static_cast<std::uint8_t>(fadeAlpha - 2);
  }
  if (frameCounter > kLastFrameA) {
    g_World.StopBGM();
    g_BgmPlayer.SetVolume(kFullVolume);
    // Variant 4 hands over to a second pass; the stage number of -1 makes the next screen that
    // pass.
    if (variant == 4) {
      g_World.stageNumber = -1;
      return SceneId::ItemGetAgain;
    }
    return SceneId::Password;
  }
  return StayResult();
}

int CItemGetScene::RunScriptB() {
  CPlayer* player = g_World.player.get();
  // Then the special weapon's colours flash in over the new weapon's.
  bool changed = false;
  // Frames 515-617 flash the special weapon's look over the weapon's own, after the first flash
  // (309-411) run by Update has ended.
  const bool showSpecial = FlashShowsNew(frameCounter, 514, 617, &changed);
  if (changed) {
    ShowForm(showSpecial ? kSpecialWeapon : item);
    faceShown = showSpecial ? 2 : 1;
  }
  if (player && frameCounter == 805) {
    g_World.PlaySE(se::kTakeOff);
    player->SetAnimation(PlayerAnim::Air);
  }
  if (player && frameCounter > 805) {
    player->x -= 4.0f;
    player->y -= 8.0f;
  }
  if (frameCounter > 891) {
    // Unlike script A, this clamps at 255, so the cover ends fully black.
    fadeAlpha = fadeAlpha < 253 ? static_cast<std::uint8_t>(fadeAlpha + 2) : 255;
    musicVolume -= 10;
    g_BgmPlayer.SetVolume(musicVolume);
  } else if (frameCounter > 51 && fadeAlpha > 0) {
    fadeAlpha = static_cast<std::uint8_t>(fadeAlpha - 2);
  }
  if (frameCounter > kLastFrameB) {
    g_World.StopBGM();
    g_BgmPlayer.SetVolume(kFullVolume);
    if (variant == 3) {
      g_World.stageNumber = -1;
      return SceneId::ItemGetAgain;
    }
    return SceneId::Password;
  }
  return StayResult();
}

void CItemGetScene::DrawText() {
  constexpr float kX = 320.0f, kFirstY = 380.0f, kSecondY = 420.0f;
  // Each item has two text rows: item 3 uses rows 4 and 5.
  const std::int32_t itemRow = 2 * item - 2;
  if (!LongScript()) {
    const bool secondPass = g_World.stageNumber == -1;
    CCellSprite& sheet = secondPass ? specialText : itemText;
    const std::int32_t row = secondPass ? 0 : itemRow;
    // The two lines appear as the flash starts (309) and as it ends (412).
    if (frameCounter >= 309) sheet.Draw(kX, kFirstY, 0, row);
    if (frameCounter >= 412) sheet.Draw(kX, kSecondY, 0, row + 1);
    return;
  }
  // In the long script the item text gives way to the special text from frame 514.
  if (frameCounter <= 513) {
    if (frameCounter >= 309) itemText.Draw(kX, kFirstY, 0, itemRow);
    if (frameCounter >= 412) itemText.Draw(kX, kSecondY, 0, itemRow + 1);
  }
  // The special text's rows 0-1 serve variant 1 and the second pass; rows 2-3 serve variants 2 and
  // 3.
  const std::int32_t specialRow = variant == 1 ? 0 : 2;
  if (frameCounter >= 515) specialText.Draw(kX, kFirstY, 0, specialRow);
  if (frameCounter >= 618) specialText.Draw(kX, kSecondY, 0, specialRow + 1);
}

void CItemGetScene::Draw() {
  if (!g_DXDraw.BeginScene()) return;
  ClearScreenFrame();
  const float scroll = static_cast<float>(frameCounter);
  // Two copies of the 640-wide background move right one unit a frame; at frame 640 the first
  // jumps back 1280 to sit left of the second, which then fills the screen.
  backgroundSprite.Draw(frameCounter < 640 ? scroll : scroll - 1280.0f, 0.0f);
  backgroundSprite.Draw(scroll - 640.0f, 0.0f);
  CPlayer* figure = g_World.player.get();
  if (figure) {
    // The spotlight shrinks as the figure rises.
    const float s = 1.0f - (kFigureY - figure->y) / 200.0f;
    if (s > 0.0f) {
      eyeSprite.SetUniformScale(s);
      eyeSprite.Draw(figure->x, kFigureY);
    }
    figure->Draw(0.0f, 0.0f);
  }
  filmSprite.Draw(0.0f, 0.0f);
  // faceShown picks the plain, item or special face; other values draw no face.
  if (faceShown >= 0 && faceShown < 3) faceSprites[faceShown].Draw(-100.0f, 0.0f);
  DrawText();
  if (fadeAlpha != 0) g_DXDraw.FillRect(0.0f, 0.0f, 640.0f, 480.0f, static_cast<std::uint32_t>(fadeAlpha) << 24);
  g_DXDraw.EndScene();
}
