#include "game/objects/effect.h"

#include "engine/graphics/dx_draw.h"
#include "game/world/pattern.h"

CEffect::CEffect(Pattern* p, float px, float py, std::int8_t dir, float spriteAngle) {
  pattern = p;
  SetAnimation(0);
  x = px;
  y = py;
  direction = dir;
  vx = vy = 0.0f;
  scale = 1.0f;
  angle = spriteAngle;
  alpha = 255;
  kind = p ? p->kind : 0;
  width = p ? p->width : 0;
  height = p ? p->height : 0;
}

void CEffect::Update() {
  if (!frame) {  // an animation without frames has nothing to show
    End();
    return;
  }
  switch (kind) {
    case 1:
      Behaviour01();
      break;
    case 2:
      Behaviour02();
      break;
    case 3:
      Behaviour03();
      break;
    case 4:
      Behaviour04();
      break;
    case 5:
      Behaviour05();
      break;
    case 6:
      Behaviour06();
      break;
    case 7:
      Behaviour07();
      break;
    case 8:
      Behaviour08();
      break;
    case 9:
      Behaviour09();
      break;
    case 10:
      Behaviour10();
      break;
    case 11:
      Behaviour11();
      break;
    case 12:
      Behaviour12();
      break;
    case 13:
      Behaviour13();
      break;
    case 15:
      Behaviour15();
      break;
    case 16:
      Behaviour16();
      break;
    case 17:
      Behaviour17();
      break;
    case 18:
      Behaviour18();
      break;
    case 19:
      Behaviour19();
      break;
    case 20:
      Behaviour20();
      break;
    case 21:
      Behaviour21();
      break;
    case 22:
      Behaviour22();
      break;
    case 23:
      Behaviour23();
      break;
    case 24:
      Behaviour24();
      break;
    case 25:
      Behaviour25();
      break;
    default:
      Behaviour00();
      break;  // 0, 14 and every kind without a routine
  }
}

void CEffect::Draw(float cameraX, float cameraY) {
  if (!frame) return;
  frame->SetScale(direction < 0 ? -scale : scale, scale);
  frame->SetAngle(angle);
  frame->SetColor(static_cast<std::uint32_t>(alpha) << 24 | 0xFFFFFFu);
  if (frame->additive == 1) g_DXDraw.SetBlendMode(1);
  frame->Draw(x - cameraX, y - cameraY);
  if (frame->additive != 0) g_DXDraw.SetBlendMode(0);
}

void CEffect::Step() {
  ++tick;
  StepFrame();
}

void CEffect::StepFrame() {
  if (tick <= duration) return;
  tick = 0;
  if (frameIndex >= frameCount - 1) {
    End();
    return;
  }
  ShowFrame(frameIndex + 1);
}

void CEffect::ShowFrame(std::int32_t index) {
  frameIndex = index;
  auto& frames = pattern->sequences[static_cast<std::size_t>(animation)];
  frame = index >= 0 && static_cast<std::size_t>(index) < frames.size() ? &frames[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

void CEffect::End() {
  if (ended_) return;
  ended_ = true;
  Release();
}

void CEffect::FadeBy(int n) { alpha = alpha > n ? static_cast<std::uint8_t>(alpha - n) : 0; }
