#pragma once
// Effects on a running stage: effect patterns made in memory with chosen
// frame durations, built either as lone objects (to watch one effect's
// counts) or through the world's effect list (for the kinds that spawn).
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "game/objects/effect.h"
#include "game/objects/effect_list.h"
#include "game/world/pattern.h"
#include "tests/game/world/play_fixture.h"

namespace effect_test {

class EffectFixture : public play_test::PlayFixture {
 protected:
  void SetUp() override {
    StartInStage();
    ReachPlay();
    g_World.ClearObjects();
  }

  // A pattern of behaviour kind `kind` whose animation 0 has frames of the
  // given durations (no image: nothing of it is drawn).
  static Pattern MakePattern(std::int16_t kind, std::initializer_list<std::int16_t> durations) {
    Pattern p;
    p.kind = kind;
    p.width = 32;
    p.height = 32;
    p.sequences.emplace_back();
    for (const auto d : durations) {
      AnimFrame f;
      f.duration = d;
      p.sequences[0].push_back(f);
    }
    return p;
  }
  static Pattern MakePattern(std::int16_t kind, int frames, std::int16_t duration) {
    Pattern p = MakePattern(kind, {});
    p.sequences[0].resize(static_cast<std::size_t>(frames));
    for (auto& f : p.sequences[0]) f.duration = duration;
    return p;
  }

  // A lone effect (not in any list) in the middle of the view.
  std::unique_ptr<CEffect> Make(Pattern& p, std::int8_t direction = 1, float angle = 0.0f) {
    return std::make_unique<CEffect>(&p, ViewCentreX(), ViewCentreY(), direction, angle);
  }

  // Updates until the effect releases itself; the number of updates it
  // lived, or -1 past `limit`.
  static int UpdatesLived(CEffect& e, int limit = 1000) {
    for (int n = 1; n <= limit; ++n) {
      e.Update();
      if (e.count != 1) return e.count == 0 ? n : -2;
    }
    return -1;
  }

  float ViewCentreX() { return Map().viewX + 256.0f; }
  float ViewCentreY() { return Map().viewY + 240.0f; }

  // Effects of the world's list whose kind is `kind`.
  static std::vector<CEffect*> EffectsOfKind(std::int16_t kind) {
    std::vector<CEffect*> found;
    for (CEffect* e : g_World.effectList->objects)
      if (e->kind == kind) found.push_back(e);
    return found;
  }
};

}  // namespace effect_test
