#pragma once
// The scripted-run mode: a fixed random seed, a frame limit after which the
// program quits cleanly, a log of what happened (screens, sounds, music) and
// frame dumps. Configured from the environment by the game's entry point and
// directly by tests; inactive by default.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

class CRunControl {
 public:
  CRunControl() = default;
  ~CRunControl();
  CRunControl(const CRunControl&) = delete;
  CRunControl& operator=(const CRunControl&) = delete;

  // Reads TALVENIK_SEED, TALVENIK_FRAMES, TALVENIK_LOG, TALVENIK_DUMP and
  // TALVENIK_DUMP_DIR. Returns false with a message on a malformed value.
  bool ConfigureFromEnvironment(std::string* error);
  // Only TALVENIK_DUMP and TALVENIK_DUMP_DIR (the test harness takes its
  // other settings from the test). True, with nothing changed, when
  // TALVENIK_DUMP is not set.
  bool ConfigureDumpsFromEnvironment(std::string* error);
  bool Dumping() const { return !dumpFrames_.empty(); }
  void Reset();

  void SetSeed(std::uint32_t seed);
  bool HasSeed() const { return hasSeed_; }
  std::uint32_t Seed() const { return seed_; }

  // 0: no limit. With a limit the frames also run without waiting.
  void SetFrameLimit(std::uint64_t frames) { frameLimit_ = frames; }
  std::uint64_t FrameLimit() const { return frameLimit_; }

  bool OpenLog(const std::string& path);
  void Log(const std::string& line);

  void SetDumps(std::set<std::uint64_t> frames, std::string directory);

  // Called once after every frame with its number (from 1). Writes a dump when
  // asked for; returns true when the frame limit has been reached.
  bool AfterFrame(std::uint64_t frame);

 private:
  bool hasSeed_ = false;
  std::uint32_t seed_ = 0;
  std::uint64_t frameLimit_ = 0;
  std::FILE* log_ = nullptr;
  std::set<std::uint64_t> dumpFrames_;
  std::string dumpDir_ = ".";
};

extern CRunControl g_RunControl;

// Parses "12,40,100" into frame numbers; false on anything else.
bool ParseFrameList(const std::string& text, std::set<std::uint64_t>& frames);
