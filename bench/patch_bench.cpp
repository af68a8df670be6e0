// How fast the installer rebuilds a large file from its delta stream,
// against a plain copy of the same bytes and against `xdelta3 -d` rebuilding
// the same pair in the same run. Run bench/setup.sh once to install xdelta3;
// without it that comparison is skipped with a line saying so.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "patcher/patch_engine.h"
#include "tools/mkpatch/delta_encoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr size_t kSize = 32u << 20;

// A 32 MiB "pack" and its other edition: most of it kept, some of it moved,
// rewritten or new, as between two editions of one game's data.
struct Pair {
  Bytes source;
  Bytes target;
  Bytes delta;
  Pair() {
    std::mt19937 random(99);
    source.resize(kSize);
    for (auto& b : source) b = static_cast<uint8_t>(random() & 0x3F);
    for (size_t at = 0; at < kSize;) {
      const size_t piece = 4096 + random() % 65536;
      const size_t from = random() % (kSize - piece);
      switch (random() % 8) {
        case 0:  // new bytes
          for (size_t i = 0; i < piece && target.size() < kSize; ++i) target.push_back(static_cast<uint8_t>(random()));
          break;
        case 1:  // moved
          target.insert(target.end(), source.begin() + static_cast<long>(from),
                        source.begin() + static_cast<long>(from + piece));
          break;
        default: {  // kept in place
          const size_t end = std::min(kSize, at + piece);
          target.insert(target.end(), source.begin() + static_cast<long>(at), source.begin() + static_cast<long>(end));
        }
      }
      at += piece;
    }
    delta = encode_delta(source, target);
  }
};

const Pair& pair() {
  static const Pair p;
  return p;
}

class NoProgress final : public ProgressSink {
 public:
  void set_status(const char*) override {}
  void set_range(uint32_t) override {}
  void set_position(uint32_t) override {}
};

void write_file(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void BM_DecodeInMemory(benchmark::State& state) {
  const Pair& p = pair();
  Bytes out(p.target.size());
  for (auto _ : state) {
    if (!decode(p.source, p.delta, out, nullptr)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.target.size()));
  state.counters["stream_bytes"] = static_cast<double>(p.delta.size());
}

void BM_CopyInMemory(benchmark::State& state) {
  const Pair& p = pair();
  Bytes out(p.target.size());
  for (auto _ : state) {
    std::memcpy(out.data(), p.target.data(), p.target.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.target.size()));
}

// The whole file step of the installer: read and check the source, decode,
// write the output to a temporary file, sync and rename it into place.
void BM_ApplyPatchToFile(benchmark::State& state) {
  const Pair& p = pair();
  const fs::path dir = fs::temp_directory_path() / ("patch-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  write_file(dir / "talvenik.dat", p.source);
  const PatchEntry entry = {"talvenik.dat",
                            p.delta.data(),
                            static_cast<uint32_t>(p.delta.size()),
                            static_cast<uint32_t>(p.source.size()),
                            static_cast<uint32_t>(p.target.size()),
                            checksum(p.source),
                            checksum(p.target)};
  NoProgress sink;
  for (auto _ : state) {
    if (apply_patches(nullptr, "%s", sink, std::span(&entry, 1), dir.c_str()) != 0) {
      state.SkipWithError("patch failed");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.target.size()));
  fs::remove_all(dir);
}

// The same bytes through the same kind of file steps, without a delta.
void BM_CopyFile(benchmark::State& state) {
  const Pair& p = pair();
  const fs::path dir = fs::temp_directory_path() / ("patch-bench-copy-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  write_file(dir / "talvenik.dat", p.target);
  Bytes buffer(p.target.size());
  for (auto _ : state) {
    FILE* in = std::fopen((dir / "talvenik.dat").c_str(), "rb");
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    std::fclose(in);
    FILE* out = std::fopen((dir / ".talvenik_e.dat.part").c_str(), "wb");
    std::fwrite(buffer.data(), 1, got, out);
    std::fflush(out);
    ::fsync(::fileno(out));
    std::fclose(out);
    fs::rename(dir / ".talvenik_e.dat.part", dir / "talvenik_e.dat");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.target.size()));
  fs::remove_all(dir);
}

// Runs a program found on the PATH with these arguments; true when it ran and
// exited with 0.
bool run_program(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool xdelta3_installed() { return run_program({"xdelta3", "-V"}); }

// The peer on the same pair: xdelta3 makes its own delta once (-e), then
// each iteration rebuilds the target from it (-d) into a new file. Timed on
// the wall clock, as the work happens in another process.
void BM_Xdelta3Decode(benchmark::State& state) {
  if (!xdelta3_installed()) {
    state.SkipWithError("xdelta3 is not installed (bench/setup.sh installs it): no comparison");
    return;
  }
  const Pair& p = pair();
  const fs::path dir = fs::temp_directory_path() / ("patch-bench-xdelta3-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string source = dir / "talvenik.dat", target = dir / "target.dat", delta = dir / "delta.vcdiff",
                    out = dir / "talvenik_e.dat";
  write_file(source, p.source);
  write_file(target, p.target);
  if (!run_program({"xdelta3", "-e", "-f", "-s", source, target, delta})) {
    state.SkipWithError("xdelta3 -e failed");
    fs::remove_all(dir);
    return;
  }
  for (auto _ : state) {
    if (!run_program({"xdelta3", "-d", "-f", "-s", source, delta, out})) state.SkipWithError("xdelta3 -d failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.target.size()));
  state.counters["stream_bytes"] = static_cast<double>(fs::file_size(delta));
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_DecodeInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyPatchToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Xdelta3Decode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();
