/*
 * Lets the player assign keyboard keys and joystick buttons by pressing them, one field at a time,
 * writing straight into the world's configs. Each Update polls the raw devices, reloads the stored
 * config and leaves on Esc, and advances the keyboard and joystick steps independently. It saves
 * once either side is complete and its menu button is pressed afresh. A latch per side makes each
 * assignment wait until that side's keys or buttons are all released, so one press never fills two
 * fields.
 */
#include "game/app/key_config_scene.h"

#include "engine/graphics/dx_draw.h"
#include "engine/graphics/texture_manager.h"
#include "engine/input/input_devices.h"
#include "game/app/scene_id.h"
#include "game/app/screen_basics.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"
#include "platform/input/key_codes.h"

namespace {

// The Kanji key of Japanese keyboards reads as held on some systems, so it
// can never be assigned.
constexpr int kKanjiKey = 148;
constexpr int kScannedButtons = 16;
constexpr int kSheetColumns = 16;
constexpr int kJoystickGlyphRow = 14;

// Keyboard fields in screen order: up, down, left, right, buttons 0, 1, 2.
std::int32_t& KeyboardField(InputConfig& config, int step) {
  // From step 4 on, the field is button[step - 4], so step 4 is button 0.
  switch (step) {
    case 0:
      return config.up;
    case 1:
      return config.down;
    case 2:
      return config.left;
    case 3:
      return config.right;
    default:
      return config.button[step - 4];
  }
}

}  // namespace

CKeyConfigScene::CKeyConfigScene() {
  backgroundImage = g_TextureManager.Load("data/config/0000.bmp");
  glyphImage = g_TextureManager.Load("data/config/0001.bmp");
  cursorImage = g_TextureManager.Load("data/gameover/0001.bmp");
  background.Set(backgroundImage, 0, 0, 640, 480);
  cursor.Set(cursorImage, 0, 0, 64, 64);
  glyphs.Set(glyphImage, 0, 0, 32, 32);
  keyboardStep = 0;
  joystickStep = 0;
  // Latched at the start, so a key still held from the previous screen is not taken as the first
  // assignment.
  keyboardLatch = 1;
  joystickLatch = 1;
  g_World.PlayBGM("data/bgm/password.ogg");
}

CKeyConfigScene::~CKeyConfigScene() {
  for (Handle* image : {&backgroundImage, &glyphImage, &cursorImage}) {
    g_TextureManager.Release(*image);
    image->Reset();
  }
}

void CKeyConfigScene::PollInput() {
  // The raw devices only: no merging of the two maps and no Alt+Enter here.
  g_InputDevices.PollKeyboard();
  g_InputDevices.PollJoysticks();
  g_World.keyboardBinding.Update();
  g_World.joystickBinding.Update();
}

int CKeyConfigScene::Update() {
  PollInput();
  if (g_InputDevices.IsKeyDown(plat::dik::kEscape)) {
    // The screen writes straight into the world's records: reloading the
    // stored file undoes what was assigned here.
    g_World.PlaySE(se::kCancel);
    g_World.LoadConfig();
    g_World.StopBGM();
    return SceneId::Title;
  }
  UpdateKeyboard();
  UpdateJoystick();
  if (SaveRequested()) {
    g_World.PlaySE(se::kPickup);
    g_World.SaveConfig();
    g_World.StopBGM();
    return SceneId::Title;
  }
  return SceneId::KeyConfig;
}

void CKeyConfigScene::UpdateKeyboard() {
  if (keyboardStep >= kKeyboardDone) {
    // Once this side is done, the latch clears only when the menu button is released, so the press
    // that finished the assignments cannot also save.
    if (g_World.keyboardBinding.Button(kButtonMenu) == 0) keyboardLatch = 0;
    return;
  }
  // Scans every key code from 1 up. The first held key either blocks (while latched) or is
  // assigned, and only a frame with no key held clears the latch.
  for (int code = 1; code < plat::kKeyStateSize; ++code) {
    if (code == kKanjiKey || !g_InputDevices.IsKeyDown(static_cast<std::uint8_t>(code))) continue;
    if (keyboardLatch) return;
    KeyboardField(g_World.keyboardConfig, keyboardStep) = code;
    ++keyboardStep;
    g_World.PlaySE(se::kConfirm);
    // The binding gets the new config only once every field is set; until then it keeps its old
    // mapping.
    if (keyboardStep == kKeyboardDone) g_World.keyboardBinding.SetConfig(g_World.keyboardConfig);
    keyboardLatch = 1;
    return;
  }
  keyboardLatch = 0;
}

void CKeyConfigScene::UpdateJoystick() {
  if (joystickStep >= kJoystickDone) {
    if (g_World.joystickBinding.Button(kButtonMenu) == 0) joystickLatch = 0;
    return;
  }
  for (int number = 0; number < g_InputDevices.JoystickCount(); ++number) {
    const plat::JoystickState* state = g_InputDevices.JoystickState(number);
    if (!state) continue;
    for (int b = 0; b < kScannedButtons; ++b) {
      // The high bit of each button byte marks the button as held.
      if ((state->buttons[b] & 0x80) == 0) continue;
      if (joystickLatch) return;
      // The pad whose button was pressed becomes the configured device, so each later press may
      // switch it.
      g_World.joystickConfig.device = static_cast<std::int8_t>(number);
      g_World.joystickConfig.button[joystickStep] = b;
      ++joystickStep;
      g_World.PlaySE(se::kConfirm);
      if (joystickStep == kJoystickDone) g_World.joystickBinding.SetConfig(g_World.joystickConfig);
      joystickLatch = 1;
      return;
    }
  }
  joystickLatch = 0;
}

// Either side can save: its steps are complete, its menu button is held, and its latch has been
// released.
bool CKeyConfigScene::SaveRequested() const {
  const bool keyboard =
      keyboardStep == kKeyboardDone && g_World.keyboardBinding.Button(kButtonMenu) != 0 && !keyboardLatch;
  const bool joystick =
      joystickStep == kJoystickDone && g_World.joystickBinding.Button(kButtonMenu) != 0 && !joystickLatch;
  return keyboard || joystick;
}

void CKeyConfigScene::DrawGlyph(std::int32_t code, bool joystickButton, float x, float y) {
  // Unassigned (negative) fields show nothing rather than a cell outside the
  // sheet.
  if (code < 0) return;
  if (joystickButton) {
    if (code >= plat::kJoystickButtons) return;
    // Cells run 16 to a row. Key code 30 sits at column 14, row 1, and joystick button 3 at column
    // 3, row 14, below the key cells.
    glyphs.Draw(x, y, code % kSheetColumns, kJoystickGlyphRow + code / kSheetColumns);
  } else {
    if (code >= plat::kKeyStateSize) return;
    glyphs.Draw(x, y, code % kSheetColumns, code / kSheetColumns);
  }
}

void CKeyConfigScene::Draw() {
  if (!g_DXDraw.BeginScene()) return;
  ClearScreenFrame();
  background.Draw(0.0f, 0.0f);
  InputConfig& keys = g_World.keyboardConfig;
  for (int i = 0; i < kKeyboardDone; ++i) {
    DrawGlyph(KeyboardField(keys, i), false, 304.0f, static_cast<float>(128 + 32 * i));
  }
  // Joystick buttons are drawn beside the keyboard's button rows from row 4, so joystick button 0
  // lines up with keyboard button 0.
  for (int i = 4; i < kKeyboardDone; ++i) {
    DrawGlyph(g_World.joystickConfig.button[i - 4], true, 384.0f, static_cast<float>(128 + 32 * i));
  }
  if (keyboardStep < kKeyboardDone) {
    cursor.Draw(268.0f, static_cast<float>(124 + 32 * keyboardStep));
  } else {
    cursor.Draw(140.0f, 380.0f);
  }
  if (joystickStep < kJoystickDone) {
    // The joystick cursor follows its field in the button rows, offset by 4 like the glyphs; each
    // side has its own resting spot once done.
    cursor.Draw(416.0f, static_cast<float>(124 + 32 * (joystickStep + 4)));
  } else {
    cursor.Draw(268.0f, 380.0f);
  }
  g_DXDraw.EndScene();
}
