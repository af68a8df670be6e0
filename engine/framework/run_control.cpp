/*
 * Reads the scripted-run settings from environment variables and keeps them in one global
 * instance. The frame loop calls AfterFrame once per frame to write the bitmap dumps that were
 * asked for, log each result, and learn when the frame limit has been reached. Each variable is
 * checked before it is stored. A malformed one stops configuration with a message, but settings
 * read before it stay in effect.
 */
#include "engine/framework/run_control.h"

#include <cerrno>
#include <cstdlib>

#include "engine/graphics/frame_dump.h"
#include "platform/system.h"

namespace {

bool ParseUnsigned(const std::string& text, std::uint64_t max, std::uint64_t& value) {
  // Accepting digits only refuses signs, spaces and empty text, all of which strtoull would
  // otherwise take. Twenty digits is the length of the largest 64-bit value, and errno catches
  // anything above it.
  if (text.empty() || text.size() > 20) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  errno = 0;
  const unsigned long long parsed = std::strtoull(text.c_str(), nullptr, 10);
  if (errno != 0 || parsed > max) return false;
  value = parsed;
  return true;
}

}  // namespace

CRunControl g_RunControl;

CRunControl::~CRunControl() { Reset(); }

bool ParseFrameList(const std::string& text, std::set<std::uint64_t>& frames) {
  frames.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::uint64_t frame = 0;
    // Every item must be a positive number. "12,,40", a trailing comma and "0" are all refused,
    // and repeated frames collapse into one set entry.
    if (!ParseUnsigned(item, UINT64_MAX, frame) || frame == 0) return false;
    frames.insert(frame);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !frames.empty();
}

bool CRunControl::ConfigureFromEnvironment(std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (const std::string seed = plat::GetEnv("TALVENIK_SEED"); !seed.empty()) {
    std::uint64_t value = 0;
    // The seed must fit 32 bits; "4294967296" is refused.
    if (!ParseUnsigned(seed, 0xFFFFFFFFu, value)) return fail("TALVENIK_SEED must be a number from 0 to 4294967295");
    SetSeed(static_cast<std::uint32_t>(value));
  }
  if (const std::string frames = plat::GetEnv("TALVENIK_FRAMES"); !frames.empty()) {
    std::uint64_t value = 0;
    if (!ParseUnsigned(frames, UINT64_MAX, value) || value == 0)
      return fail("TALVENIK_FRAMES must be a positive number");
    SetFrameLimit(value);
  }
  if (const std::string log = plat::GetEnv("TALVENIK_LOG"); !log.empty()) {
    if (!OpenLog(log)) return fail("cannot write the log file " + log);
  }
  return ConfigureDumpsFromEnvironment(error);
}

bool CRunControl::ConfigureDumpsFromEnvironment(std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (const std::string dumps = plat::GetEnv("TALVENIK_DUMP"); !dumps.empty()) {
    std::set<std::uint64_t> frames;
    if (!ParseFrameList(dumps, frames)) return fail("TALVENIK_DUMP must be a comma-separated list of frame numbers");
    const std::string dir = plat::GetEnv("TALVENIK_DUMP_DIR");
    // Checked now: a run that cannot save its dumps must not look like one that did.
    if (!dir.empty() && !plat::IsWritableDirectory(dir)) {
      return fail("TALVENIK_DUMP_DIR must name a folder that exists and can be written: " + dir);
    }
    // With no folder given, dumps go to the working directory.
    SetDumps(std::move(frames), dir.empty() ? "." : dir);
  }
  return true;
}

void CRunControl::Reset() {
  hasSeed_ = false;
  seed_ = 0;
  frameLimit_ = 0;
  if (log_) std::fclose(log_);
  log_ = nullptr;
  dumpFrames_.clear();
  dumpDir_ = ".";
}

void CRunControl::SetSeed(std::uint32_t seed) {
  hasSeed_ = true;
  seed_ = seed;
}

bool CRunControl::OpenLog(const std::string& path) {
  // Opening a log again closes the previous one, and mode "w" empties an existing file.
  if (log_) std::fclose(log_);
  log_ = std::fopen(path.c_str(), "w");
  return log_ != nullptr;
}

void CRunControl::Log(const std::string& line) {
  if (!log_) return;
  std::fputs(line.c_str(), log_);
  std::fputc('\n', log_);
  // Each line is flushed at once, so the log stays complete even if the program ends abruptly.
  std::fflush(log_);
}

void CRunControl::SetDumps(std::set<std::uint64_t> frames, std::string directory) {
  dumpFrames_ = std::move(frames);
  dumpDir_ = std::move(directory);
}

bool CRunControl::AfterFrame(std::uint64_t frame) {
  if (dumpFrames_.count(frame)) {
    // For example, folder "out" and frame 40 give "out/frame40.bmp".
    const std::string path = dumpDir_ + "/frame" + std::to_string(frame) + ".bmp";
    if (WriteFrameDump(path)) {
      Log("dump " + std::to_string(frame));
    } else {
      Log("dump " + std::to_string(frame) + " failed");
    }
  }
  // With a limit of 100, this returns true at frame 100. A limit of 0 never ends the run.
  return frameLimit_ != 0 && frame >= frameLimit_;
}
