// Entry lookup and reads from a pack of some thousands of entries, and the
// same reads from loose files (exact and case-folded names).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/archive.h"
#include "engine/files/file_system.h"

namespace {

// i / 100 spreads the entries over the folders bank00 to bank39, with 100 entries in each.
constexpr int kEntries = 4000;

// For example, i = 1234 gives "data/bank12/0034.bmp".
std::string EntryName(int i) {
  char name[64];
  std::snprintf(name, sizeof name, "data/bank%02d/%04d.bmp", i / 100, i % 100);
  return name;
}

// Upper-cases ASCII letters only, so digits, '/' and '.' stay as they are: "data/bank12/0034.bmp"
// becomes "DATA/BANK12/0034.BMP".
std::string Shouted(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// One pack and one loose tree, built once for every benchmark of the run.
struct Fixture {
  std::string dir;
  std::string pack;
  Fixture() {
    char pattern[] = "/tmp/talvenik-pack-bench-XXXXXX";
    // mkdtemp rewrites the pattern in place, so dir is the folder it made, or empty when it fails.
    dir = mkdtemp(pattern) ? pattern : "";
    pack = dir + "/bench.dat";
    CArchive writer;
    for (int i = 0; i < kEntries; ++i) {
      // Sizes run from 256 to 4096 bytes in steps of 256 by i % 16, and every byte is i's low
      // byte; for example, i = 17 gives 512 bytes of 17.
      std::vector<std::uint8_t> bytes(256 + static_cast<std::size_t>(i % 16) * 256, static_cast<std::uint8_t>(i));
      const std::string path = dir + "/" + EntryName(i);
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // The same bytes go into the pack under the same relative name as the loose file, after that
      // file has been written.
      writer.AddBytes(EntryName(i), std::move(bytes));
    }
    writer.Build(pack.c_str());
  }
  // Removal errors are ignored, as the run has already finished.
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

// The fixture is built on the first call and destroyed at exit.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_PackOpen(benchmark::State& state) {
  for (auto _ : state) {
    CArchive pack;
    benchmark::DoNotOptimize(pack.Open(Shared().pack.c_str()));
  }
}
BENCHMARK(BM_PackOpen);

void BM_FindHit(benchmark::State& state) {
  CArchive pack;
  pack.Open(Shared().pack.c_str());
  std::vector<std::string> names;
  // Takes every seventh entry, 572 names in all, and alternates exact spellings with upper-cased
  // ones.
  for (int i = 0; i < kEntries; i += 7) names.push_back(i % 2 ? Shouted(EntryName(i)) : EntryName(i));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pack.Find(names[next].c_str()));
    next = (next + 1) % names.size();
  }
}
BENCHMARK(BM_FindHit);

void BM_FindMiss(benchmark::State& state) {
  CArchive pack;
  pack.Open(Shared().pack.c_str());
  // The name lies beyond bank39, so no entry has it.
  for (auto _ : state) benchmark::DoNotOptimize(pack.Find("data/bank99/9999.bmp"));
}
BENCHMARK(BM_FindMiss);

void BM_PackOpenAndReadWhole(benchmark::State& state) {
  CFileSystem fs;
  // The pack is opened and selected once, before the loop; each iteration only reads.
  fs.SelectArchive(fs.OpenArchive(Shared().pack));
  std::vector<std::uint8_t> bytes;
  int i = 0;
  for (auto _ : state) {
    fs.ReadAll(EntryName(i).c_str(), bytes);
    benchmark::DoNotOptimize(bytes.data());
    // Bytes are added per read, because the entry sizes differ.
    state.SetBytesProcessed(state.bytes_processed() + static_cast<std::int64_t>(bytes.size()));
    // 13 shares no factor with 4000, so the reads visit every entry before any entry repeats.
    i = (i + 13) % kEntries;
  }
}
BENCHMARK(BM_PackOpenAndReadWhole);

void BM_LooseOpenAndReadWhole(benchmark::State& state) {
  CFileSystem fs;
  std::vector<std::uint8_t> bytes;
  // Argument 1 upper-cases the entry part of each path.
  const bool folded = state.range(0) != 0;
  int i = 0;
  for (auto _ : state) {
    // Absolute paths: the folder part is spelled exactly, the entry part as asked.
    const std::string name = Shared().dir + "/" + (folded ? Shouted(EntryName(i)) : EntryName(i));
    fs.ReadAll(name.c_str(), bytes);
    benchmark::DoNotOptimize(bytes.data());
    i = (i + 13) % kEntries;
  }
}
BENCHMARK(BM_LooseOpenAndReadWhole)->Arg(0)->Arg(1);

}  // namespace
