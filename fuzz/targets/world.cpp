// The play world: a small stage built from the input, any enemy or boss
// placed in it, and up to 600 frames of the world's update with the buttons
// the input gives (fuzz/support/world_input.h). After every frame the
// invariants of play are checked (fuzz/support/world_checks.h); a broken one
// aborts with a message naming the frame and the object.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz/support/absolute_args.h"
#include "fuzz/support/world_checks.h"
#include "fuzz/support/world_host.h"
#include "fuzz/support/world_input.h"
#include "fuzz/support/world_play.h"

namespace {

// Every input starts on a world made fresh for it; every eighth is played
// again on a world released and loaded anew, as a restart of the game makes
// it. A second play that differs from the first means state that outlived
// the reset, and then no finding of the fuzzer would replay on its own.
constexpr int kReplayEvery = 8;

}  // namespace

// The game's start moves into its data folder: the inputs named on the
// command line are read by absolute paths.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::MakePathArgumentsAbsolute(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WorldHost& host = fuzz::WorldHost::Get();
  if (!host.Ready()) {
    std::fprintf(stderr, "world: the game did not start\n");
    std::abort();
  }
  const fuzz::WorldInput input = fuzz::DecodeWorldInput(std::span<const std::uint8_t>(data, size));
  static int executions = 0;
  const std::uint64_t first = fuzz::PlayWorld(host, input, false);
  if (executions++ % kReplayEvery == 0) {
    const std::uint64_t second = fuzz::PlayWorld(host, input, true);
    if (second != first) {
      fuzz::Fail(-1, "state outlived the reset: the same input played differently on a reloaded world");
    }
  }
  return 0;
}
