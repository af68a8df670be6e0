#include <algorithm>

#include "game/objects/player.h"
#include "game/world/game_rules.h"
#include "game/world/merged_input.h"
#include "game/world/sound_ids.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"

// The pause menu: choosing the weapon and the character, and using stock
// items with their gradual refills. Rows 0-10: row 0 weapon 0, row 1 the
// column's special weapon, rows 2-9 weapons 1-8, row 10 the stock; in rows
// 0-9 the column is the character, in row 10 the stock slot.

namespace {

constexpr int kStockRow = 10;
constexpr int kRows = 11;
constexpr std::int32_t kRefillStepFrames = 6;
// Below this an energy gains a step; from here it is topped up at once.
constexpr std::int32_t kEnergyStepBelow = 109;
constexpr std::int32_t kEnergyStep = 4;

bool Pressed(std::uint32_t counter) { return counter == 1; }

}  // namespace

namespace {

// Stops at row `row` (2-9) when the weapon of that row belongs to `column`.
bool RowOwned(const CPlayer& p, int row, int column) { return p.weaponOwner[row - 2] == column; }
bool SpecialOwned(const CPlayer& p, int column) { return p.specialOwned[column & 1] >= 0; }

// Up and down, shared by the three cursor routines; the owner tested is
// always the cursor's current column.
void MoveVertical(CPlayer& p, int dy) {
  int row = p.menuRow;
  if (dy > 0) {
    row = (row + 1) % kRows;
    if (row == 0) p.menuColumn = p.menuSavedColumn;
    if (row == 1 && !SpecialOwned(p, p.menuColumn)) row = 2;
    if (row >= 2) {
      while (row < kStockRow && !RowOwned(p, row, p.menuColumn)) ++row;
      if (row == kStockRow) p.menuColumn = 0;
    }
  } else {
    row = (row + kRows - 1) % kRows;
    if (row == kStockRow) {
      p.menuColumn = 0;
    } else {
      if (row == 9) p.menuColumn = p.menuSavedColumn;  // coming from the stock row
      while (row > 1 && !RowOwned(p, row, p.menuColumn)) --row;
      if (row == 1 && !SpecialOwned(p, p.menuColumn)) row = 0;
    }
  }
  p.menuRow = static_cast<std::uint8_t>(row);
}

// Left or right in rows 2-9 with both characters: the nearest weapon row of
// the other character, the side of the press winning a tie. False when the
// other character owns none of weapons 1-8.
bool JumpToOtherColumn(CPlayer& p, int dx) {
  const int other = 1 - (p.menuColumn & 1);
  const int w = p.menuRow - 2;
  int below = -1, above = -1;
  for (int i = w; i >= 0; --i) {
    if (p.weaponOwner[i] == other) {
      below = i;
      break;
    }
  }
  for (int i = w; i < 8; ++i) {
    if (p.weaponOwner[i] == other) {
      above = i;
      break;
    }
  }
  if (below < 0 && above < 0) return false;
  int target;
  if (below < 0) {
    target = above;
  } else if (above < 0) {
    target = below;
  } else if (w - below != above - w) {
    target = w - below < above - w ? below : above;
  } else {
    target = dx > 0 ? above : below;
  }
  p.menuColumn = static_cast<std::uint8_t>(other);
  p.menuRow = static_cast<std::uint8_t>(target + 2);
  return true;
}

// The direction pressed in this frame, or 0.
int PressedAxis(std::int32_t counter) { return counter == 1 ? 1 : counter == -1 ? -1 : 0; }

}  // namespace

void CPlayer::MoveMenuCursor() {
  if (!input) return;
  if (menuRow != kStockRow) menuSavedColumn = menuColumn;
  const int dy = PressedAxis(input->vertical);
  const int dx = PressedAxis(input->horizontal);
  if (dy != 0) {
    MoveVertical(*this, dy);
    g_World.PlaySE(se::kMenuMove);
    return;
  }
  if (dx == 0) return;
  if (menuRow == kStockRow) {
    menuColumn = static_cast<std::uint8_t>((menuColumn + dx + 4) % 4);
  } else if (menuRow == 0) {
    menuColumn = static_cast<std::uint8_t>((menuColumn + dx + 2) % 2);
  } else if (menuRow == 1) {
    if (SpecialOwned(*this, 0) && SpecialOwned(*this, 1)) {
      menuColumn = static_cast<std::uint8_t>((menuColumn + dx + 2) % 2);
      menuSavedColumn = menuColumn;
    } else {
      menuColumn = SpecialOwned(*this, 0) ? 0 : 1;
    }
  } else if (!JumpToOtherColumn(*this, dx)) {
    return;
  }
  g_World.PlaySE(se::kMenuMove);
}

namespace {

// One character alone: the cursor keeps to that character's rows and moves
// sideways only in the stock row.
void MoveSingleColumnCursor(CPlayer& p, int character) {
  if (!p.input) return;
  p.menuSavedColumn = static_cast<std::uint8_t>(character);
  if (p.menuRow != kStockRow) p.menuColumn = static_cast<std::uint8_t>(character);
  const int dy = PressedAxis(p.input->vertical);
  const int dx = PressedAxis(p.input->horizontal);
  if (dy != 0) {
    MoveVertical(p, dy);
    g_World.PlaySE(se::kMenuMove);
  } else if (dx != 0 && p.menuRow == kStockRow) {
    p.menuColumn = static_cast<std::uint8_t>((p.menuColumn + dx + 4) % 4);
    g_World.PlaySE(se::kMenuMove);
  }
}

}  // namespace

void CPlayer::MoveMenuCursorFirst() { MoveSingleColumnCursor(*this, 0); }

void CPlayer::MoveMenuCursorSecond() { MoveSingleColumnCursor(*this, 1); }

namespace {

// The used item leaves the stock; the items after it move up one slot.
void RemoveStockItem(CPlayer& p, int slot) {
  if (slot < 0 || slot >= CPlayer::kStockSlots) return;
  for (int s = slot; s + 1 < CPlayer::kStockSlots; ++s) p.stock[s] = p.stock[s + 1];
  p.stock[CPlayer::kStockSlots - 1] = StockItem::Empty;
}

bool AnyEnergyShort(const CPlayer& p) {
  return std::any_of(std::begin(p.energy), std::end(p.energy),
                     [](std::int32_t e) { return e < game_rules::kFullEnergy; });
}

// One step of a refill every six frames; true once everything it fills is
// full (the item is then used up).
bool RefillStep(CPlayer& p, bool healthToo) {
  bool done = false;
  if (p.stepTimer == 0) {
    std::int32_t smallest = game_rules::kFullEnergy;
    if (healthToo) {
      for (std::int32_t& h : p.hp) {
        if (h < game_rules::kFullHealth) {
          h += 1;
          p.stepTimer = kRefillStepFrames;
        }
        smallest = std::min(smallest, 4 * h);
      }
    }
    for (std::int32_t& e : p.energy) {
      if (e < kEnergyStepBelow) {
        e += kEnergyStep;
        p.stepTimer = kRefillStepFrames;
      } else {
        e = game_rules::kFullEnergy;
      }
      smallest = std::min(smallest, e);
    }
    if (smallest >= game_rules::kFullEnergy) {
      done = true;
    } else {
      g_World.PlaySE(se::kTick);
    }
  }
  p.stepTimer -= 1;
  return done;
}

}  // namespace

void CPlayer::UpdateMenu() {
  if (!input) return;
  const bool confirm = Pressed(input->buttons[kButtonConfirm]) || Pressed(input->buttons[kButtonMenu]);
  const int slot = std::clamp<int>(menuColumn, 0, kStockSlots - 1);
  switch (menuState) {
    case PlayerMenuState::Browse: {
      if (allowedCharacters == 1) {
        MoveMenuCursorFirst();
      } else if (allowedCharacters == 2) {
        MoveMenuCursorSecond();
      } else {
        MoveMenuCursor();
      }
      if (!confirm) return;
      const auto column = static_cast<std::int8_t>(menuColumn & 1);
      if (menuRow < kStockRow) {
        if (menuRow == 0) {
          SelectWeapon(column, 0);
        } else if (menuRow == 1) {
          SelectWeapon(column, column + 9);
        } else {
          SelectWeapon(column, menuRow - 1);
        }
        g_World.SetState(StageState::Play);
        g_World.PlaySE(se::kArrive);  // the menu closes
        return;
      }
      stepTimer = 0;
      const std::uint8_t item = stock[std::clamp<int>(menuColumn, 0, kStockSlots - 1)];
      if (item == StockItem::HealOne) {
        g_World.PlaySE(se::kConfirm);
        menuState = PlayerMenuState::ChooseHealTarget;
        healTarget = static_cast<std::uint8_t>(character & 1);
      } else if (item == StockItem::RefillWeapons) {
        if (AnyEnergyShort(*this)) menuState = PlayerMenuState::RefillingWeapons;
      } else if (item == StockItem::RefillAll) {
        if (AnyEnergyShort(*this) || hp[0] < game_rules::kFullHealth || hp[1] < game_rules::kFullHealth)
          menuState = PlayerMenuState::RefillingAll;
      }
      return;
    }
    case PlayerMenuState::ChooseHealTarget: {
      const int dx = PressedAxis(input->horizontal);
      if (dx != 0) {
        g_World.PlaySE(se::kMenuMove);
        int target = (healTarget + dx + 2) % 2;
        if (!((allowedCharacters >> target) & 1)) target = 1 - target;
        healTarget = static_cast<std::uint8_t>(target);
      }
      if (confirm) {
        if (stock[slot] == StockItem::HealOne && hp[healTarget & 1] < game_rules::kFullHealth)
          menuState = PlayerMenuState::Healing;
      } else if (Pressed(input->buttons[kButtonCancel])) {
        menuState = PlayerMenuState::Browse;
        g_World.PlaySE(se::kCancel);
      }
      return;
    }
    case PlayerMenuState::Healing: {
      std::int32_t& health = hp[healTarget & 1];
      if (health < game_rules::kFullHealth) {
        if (stepTimer == 0) {
          health += 1;
          g_World.PlaySE(se::kTick);
          stepTimer = kRefillStepFrames;
        }
        stepTimer -= 1;
      } else {
        menuState = PlayerMenuState::Browse;
        RemoveStockItem(*this, slot);
      }
      return;
    }
    case PlayerMenuState::RefillingWeapons:
    case PlayerMenuState::RefillingAll:
      if (RefillStep(*this, menuState == PlayerMenuState::RefillingAll)) {
        RemoveStockItem(*this, slot);
        menuState = PlayerMenuState::Browse;
      }
      return;
    default:
      menuState = PlayerMenuState::Browse;
      return;
  }
}
