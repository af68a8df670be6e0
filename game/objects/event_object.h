#pragma once
// A thing a stage's object layer places: a gate into the next area, a pickup
// lying in the map, or a warp door. The player's touch marks it triggered and
// puts the world into its door transit; the object then plays its sequence
// and gives the world back to play.
#include <cstdint>

#include "game/objects/actor.h"
#include "game/objects/ref_counted.h"

struct Pattern;

// Object-layer values that are event objects. Warp doors are the even values
// 24-62 (door of pair (kind - 24) / 2); 1-7 and 11-15 have no behaviour.
namespace EventObjectKind {
enum : std::int32_t {
  GateLoud = 8,     // sounds on opening and closing
  GateOpening = 9,  // sounds on opening only
  GateSilent = 10,
  HealthLarge = 16,
  HealthSmall = 17,
  EnergyLarge = 18,
  EnergySmall = 19,
  ExtraLife = 20,
  Stock1 = 21,
  Stock2 = 22,
  Stock3 = 23,
  FirstDoor = 24,
  LastDoor = 62,
};
}  // namespace EventObjectKind

class CEventObject : public CRefCounted, public CActor {
 public:
  // Animations of a gate and of a door.
  enum GateAnim : std::int16_t { GateClosed = 0, GateOpen1 = 1, GateOpen = 2, GateClosing = 3 };
  enum DoorAnim : std::int16_t { DoorIdle = 0, DoorLeaving = 1, DoorFadingOut = 2, DoorFadingIn = 3, DoorArriving = 4 };

  static bool IsDoor(std::int32_t kind) {
    return kind >= EventObjectKind::FirstDoor && kind <= EventObjectKind::LastDoor && kind % 2 == 0;
  }
  // The warp pair of a door kind.
  static std::int32_t DoorPair(std::int32_t kind) { return (kind - EventObjectKind::FirstDoor) / 2; }
  // Kinds whose trigger runs a sequence (gates, pickups, doors).
  static bool HasBehaviour(std::int32_t kind) {
    return (kind >= EventObjectKind::GateLoud && kind <= EventObjectKind::GateSilent) ||
           (kind >= EventObjectKind::HealthLarge && kind <= EventObjectKind::Stock3) || IsDoor(kind);
  }

  CEventObject(Pattern* pattern, float x, float y, std::int32_t param, std::int32_t kind);
  ~CEventObject() = default;
  CEventObject(const CEventObject&) = delete;
  CEventObject& operator=(const CEventObject&) = delete;

  // Animates, then runs the triggered sequence of its kind.
  void Update();
  void Draw(float cameraX, float cameraY);
  void Move() {}

  std::int32_t kind = 0;   // the object-layer value
  std::int32_t param = 0;  // always 1; not read
  std::uint8_t triggered = 0;

 private:
  void UpdateGate();
  void UpdatePickup();
  void UpdateDoor();
  // A door whose warp link is negative (or whose pair has no link) is hidden
  // and cannot lead anywhere.
  std::int32_t WarpLink() const;
  // Sound effect 13 when this gate kind sounds in that phase.
  void Clank(bool sounds);
};
