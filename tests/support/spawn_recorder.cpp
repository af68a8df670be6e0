/*
 * Records spawns by putting its own trace into g_SpawnTrace for as long as the recorder lives, and
 * puts back the earlier one when destroyed, so recorders can nest. The query methods pick out the
 * records of one frame. Frames are numbered by Harness::Step, which raises the trace's counter.
 */
#include "tests/support/spawn_recorder.h"

namespace harness {

namespace {

template <typename Record>
std::vector<Record> InFrame(const std::vector<Record>& records, std::int64_t frame) {
  std::vector<Record> out;
  for (const Record& r : records) {
    if (r.frame == frame) out.push_back(r);
  }
  return out;
}

}  // namespace

SpawnRecorder::SpawnRecorder() : previous_(g_SpawnTrace) { g_SpawnTrace = &trace; }

// Puts back whatever trace was there before, not null, so an outer recorder keeps recording.
SpawnRecorder::~SpawnRecorder() { g_SpawnTrace = previous_; }

std::vector<SpawnTrace::Bullet> SpawnRecorder::BulletsIn(std::int64_t frame) const {
  return InFrame(trace.bullets, frame);
}

std::vector<SpawnTrace::Enemy> SpawnRecorder::EnemiesIn(std::int64_t frame) const {
  return InFrame(trace.enemies, frame);
}

std::vector<SpawnTrace::Effect> SpawnRecorder::EffectsIn(std::int64_t frame) const {
  return InFrame(trace.effects, frame);
}

std::vector<SpawnTrace::Drop> SpawnRecorder::DropsIn(std::int64_t frame) const { return InFrame(trace.drops, frame); }

// Only the sound numbers are returned, in the order they were played.
std::vector<std::int32_t> SpawnRecorder::SoundsIn(std::int64_t frame) const {
  std::vector<std::int32_t> out;
  for (const SpawnTrace::Sound& s : trace.sounds) {
    if (s.frame == frame) out.push_back(s.number);
  }
  return out;
}

}  // namespace harness
