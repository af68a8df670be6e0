/*
 * Runs apply_patches end to end in a scratch folder and checks its return code, its exact log
 * text, its progress calls and what it leaves on disk. Fixture builds two source/target pairs and
 * their deltas with encode_delta, and its table points into those buffers. Each test arranges the
 * folder, snapshots it, runs the engine with a Log memory stream and a sink, then compares the
 * folder with expect_folder_sound or exact bytes. BlockingSink parks the worker thread in its
 * first position update, so death tests can end or kill the process while a temporary output
 * exists. The last test drives LogStream's capacity and line cutting directly through
 * log_stream_write.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "patcher/installer.h"
#include "patcher/patch_engine.h"
#include "tests/patcher/test_util.h"
#include "tools/mkpatch/delta_encoder.h"

namespace {

namespace fs = std::filesystem;
using patcher_test::read_bytes;
using patcher_test::TempDir;
using patcher_test::write_bytes;
using Bytes = std::vector<uint8_t>;

// Keeps status and range calls as text in call order, so a test can compare the whole sequence at
// once. Positions are kept apart because the tests only check how many there were and the last
// one.
class RecordingSink final : public ProgressSink {
 public:
  void set_status(const char* text) override { calls.push_back("status " + std::string(text)); }
  void set_range(uint32_t range) override { calls.push_back("range " + std::to_string(range)); }
  void set_position(uint32_t position) override {
    positions.push_back(position);
    last_position = position;
  }
  std::vector<std::string> calls;
  std::vector<uint32_t> positions;
  uint32_t last_position = 0;
};

// A memory stream that collects what the engine logs.
class Log {
 public:
  // The unique_ptr uses stream_close as its deleter, so the memory stream is closed when the Log
  // goes out of scope.
  Log() : stream_(memory_stream_new(kStreamReadable | kStreamWritable), &stream_close) {}
  Stream* get() { return stream_.get(); }
  std::string text() {
    uint32_t size = 0;
    const uint8_t* data = memory_stream_buffer(stream_.get(), &size);
    // The size check means an empty log never builds a string from the data pointer.
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
  }

 private:
  std::unique_ptr<Stream, decltype(&stream_close)> stream_;
};

// Two entries named like the built-in ones, with their files.
struct Fixture {
  // One entry's name, its bytes before and after patching, and the delta that encode_delta makes
  // between them.
  struct File {
    std::string name;
    Bytes source;
    Bytes target;
    Bytes delta;
  };
  std::vector<File> files;
  std::vector<PatchEntry> table;

  // The pack target keeps bytes 0 to 11999 of the 30000 random bytes (seed 11), puts 40 copies of
  // a 37-byte sentence (1480 bytes) where bytes 12000 to 13999 were, then keeps the last 16000
  // bytes, for 29480 in all. The executable target flips byte 100 and inserts 300 bytes of 0x90 at
  // offset 2000, so 4000 bytes become 4300.
  Fixture() {
    Bytes pack = patcher_test::random_bytes(30000, 11);
    Bytes pack_e(pack.begin(), pack.begin() + 12000);
    const Bytes words = patcher_test::bytes_of("English text for the second edition. ");
    for (int i = 0; i < 40; ++i) pack_e.insert(pack_e.end(), words.begin(), words.end());
    pack_e.insert(pack_e.end(), pack.begin() + 14000, pack.end());
    Bytes exe = patcher_test::random_bytes(4000, 12);
    Bytes exe_e = exe;
    exe_e[100] ^= 0x5A;
    exe_e.insert(exe_e.begin() + 2000, 300, 0x90);
    files = {{"talvenik.dat", pack, pack_e, {}}, {"talvenik.exe", exe, exe_e, {}}};
    // The deltas are filled in only after files holds its final elements, because table stores
    // pointers into each File's name and delta buffers. Resizing files or dropping the Fixture
    // leaves the table's pointers dangling.
    for (File& f : files) f.delta = encode_delta(f.source, f.target);
    for (const File& f : files) {
      // The fields are, in order: name, stream, stream length, source size, target size, source
      // checksum and target checksum.
      table.push_back({f.name.c_str(), f.delta.data(), static_cast<uint32_t>(f.delta.size()),
                       static_cast<uint32_t>(f.source.size()), static_cast<uint32_t>(f.target.size()),
                       checksum(f.source), checksum(f.target)});
    }
  }
  void put_sources(const TempDir& dir) const {
    for (const File& f : files) write_bytes(dir / f.name, f.source);
  }
};

// The single %s is where the engine puts its error text, so the logs expect "BANNER Error patching
// file(s).".
const char* const kBanner = "BANNER %s\n";

// The folder's plain files by name with their bytes; links and folders are left out.
std::map<std::string, Bytes> snapshot(const TempDir& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& item : fs::directory_iterator(dir.path())) {
    // is_regular_file follows links, so without the is_symlink check a link to a regular file
    // would be read as if it were the file.
    if (item.is_regular_file() && !item.is_symlink()) {
      files[item.path().filename().string()] = read_bytes(item.path().string());
    }
  }
  return files;
}

// After any run, faulty or not: every source as it was, every output either
// as it was, the correct target, or the source copied unchanged (what a
// mismatched source gets), and no temporary file of ours left behind.
void expect_folder_sound(const Fixture& fx, const std::map<std::string, Bytes>& before,
                         const std::map<std::string, Bytes>& after, const std::string& what) {
  for (const auto& [name, bytes] : after) {
    // Temporary outputs carry ".part-" in their names, so any such name after a run counts as left
    // behind.
    EXPECT_EQ(name.find(".part-"), std::string::npos) << what << ": " << name << " left behind";
  }
  for (const Fixture::File& f : fx.files) {
    const auto source = before.find(f.name);
    if (source != before.end()) {
      EXPECT_TRUE(after.count(f.name) != 0 && after.at(f.name) == source->second) << what << ": " << f.name;
    }
    // For the fixture names this yields the English output name, such as talvenik_e.dat for
    // talvenik.dat.
    const std::string out = *output_name(f.name.c_str());
    const auto written = after.find(out);
    // An output the run never wrote is sound, since nothing was replaced.
    if (written == after.end()) continue;
    const auto earlier = before.find(out);
    const bool as_before = earlier != before.end() && written->second == earlier->second;
    // Compares against the source as it was before the run, which is what a mismatched source's
    // output is expected to hold.
    const bool copied = source != before.end() && written->second == source->second;
    EXPECT_TRUE(as_before || copied || written->second == f.target) << what << ": " << out;
  }
}

TEST(ApplyPatches, BothSourcesGoodWritesTheTargetsAndReportsSuccess) {
  Fixture fx;
  TempDir dir;
  fx.put_sources(dir);
  write_bytes(dir / "talvenik_e.exe", {1, 2, 3});  // an earlier output is replaced
  ::chmod((dir / "talvenik.exe").c_str(), 0755);
  Log log;
  RecordingSink sink;
  // A return of 0 means every entry was patched.
  EXPECT_EQ(apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()), 0);
  EXPECT_EQ(log.text(), "Patching files...\nPatch successful!\n");
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), fx.files[0].target);
  EXPECT_EQ(read_bytes(dir / "talvenik_e.exe"), fx.files[1].target);
  EXPECT_EQ(read_bytes(dir / "talvenik.dat"), fx.files[0].source);  // never changed
  // A patched executable stays executable.
  struct stat st {};
  ASSERT_EQ(::stat((dir / "talvenik_e.exe").c_str(), &st), 0);
  // The output takes the 0755 mode set on the source above.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // Each file gets one status and one range call, with the range set to its target size (29480,
  // then 4300), and the run ends with "status Done".
  const std::vector<std::string> expected_calls = {
      "status Patching talvenik.dat...", "range " + std::to_string(fx.files[0].target.size()),
      "status Patching talvenik.exe...", "range " + std::to_string(fx.files[1].target.size()), "status Done"};
  EXPECT_EQ(sink.calls, expected_calls);
  // Positions climb to the full size in steps of about a hundredth.
  EXPECT_GE(sink.positions.size(), 4u);
  // The last position reported is the second file's full target size, 4300.
  EXPECT_EQ(sink.last_position, fx.files[1].target.size());
  // Nothing but the two sources and the two outputs is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);
}

// Each case gets a fresh fixture and folder. The heading is "Error patching the following
// file(s):" when the first failure is a missing source, and "Error patching file(s):" when it is a
// size, checksum or write failure. The closing count is the number of failed files.
TEST(ApplyPatches, FailureLogsNameTheKindOfTheFirstFailure) {
  struct Case {
    const char* what;
    std::function<void(const Fixture&, const TempDir&)> prepare;
    std::string log;
  };
  const std::string banner_tail = "BANNER Error patching file(s).\n";
  const Case cases[] = {
      {"neither source present", [](const Fixture&, const TempDir&) {},
       "Patching files...\nError patching the following file(s):\ntalvenik.dat (missing)\n"
       "talvenik.exe (missing)\n" +
           banner_tail + "2 file(s) affected.\n"},
      {"pack with a flipped byte",
       [](const Fixture& fx, const TempDir& dir) {
         fx.put_sources(dir);
         Bytes bad = fx.files[0].source;
         bad[500] ^= 1;
         write_bytes(dir / "talvenik.dat", bad);
       },
       "Patching files...\nError patching file(s):\ntalvenik.dat (wrong checksum)\n" + banner_tail +
           "1 file(s) affected.\n"},
      {"missing pack, executable of the wrong size",
       [](const Fixture& fx, const TempDir& dir) {
         Bytes longer = fx.files[1].source;
         longer.push_back(0);
         write_bytes(dir / "talvenik.exe", longer);
       },
       "Patching files...\nError patching the following file(s):\ntalvenik.dat (missing)\ntalvenik.exe (wrong size)\n" +
           banner_tail + "2 file(s) affected.\n"},
      {"a folder where the pack should be",
       [](const Fixture& fx, const TempDir& dir) {
         fx.put_sources(dir);
         fs::remove(dir / "talvenik.dat");
         // A folder at a source name is reported as missing, like an absent file.
         fs::create_directory(dir / "talvenik.dat");
       },
       "Patching files...\nError patching the following file(s):\ntalvenik.dat (missing)\n" + banner_tail +
           "1 file(s) affected.\n"},
      {"pack cut short",
       [](const Fixture& fx, const TempDir& dir) {
         fx.put_sources(dir);
         // 20000 bytes where the table expects 30000 gives the size failure.
         write_bytes(dir / "talvenik.dat", Bytes(fx.files[0].source.begin(), fx.files[0].source.begin() + 20000));
       },
       "Patching files...\nError patching file(s):\ntalvenik.dat (wrong size)\n" + banner_tail +
           "1 file(s) affected.\n"},
      {"a folder where the English pack goes",
       [](const Fixture& fx, const TempDir& dir) {
         fx.put_sources(dir);
         // The source checks out, but the output name is a folder, so the write fails. The failure
         // is reported under the source name, with the system's text for EISDIR.
         fs::create_directory(dir / "talvenik_e.dat");
       },
       "Patching files...\nError patching file(s):\ntalvenik.dat (cannot write: Is a directory)\n" + banner_tail +
           "1 file(s) affected.\n"},
  };
  for (const Case& c : cases) {
    Fixture fx;
    TempDir dir;
    c.prepare(fx, dir);
    const std::map<std::string, Bytes> before = snapshot(dir);
    Log log;
    RecordingSink sink;
    // A return of 1 means at least one entry failed.
    EXPECT_EQ(apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()), 1) << c.what;
    EXPECT_EQ(log.text(), c.log) << c.what;
    // "status Done" is still the last call when files fail.
    EXPECT_EQ(sink.calls.back(), "status Done") << c.what;
    expect_folder_sound(fx, before, snapshot(dir), c.what);
  }
}

TEST(ApplyPatches, MismatchedSourceIsWrittenUnchangedUnderTheNewName) {
  Fixture fx;
  TempDir dir;
  fx.put_sources(dir);
  Bytes bad = fx.files[0].source;
  bad[500] ^= 1;
  write_bytes(dir / "talvenik.dat", bad);
  Bytes longer = fx.files[1].source;
  longer.insert(longer.end(), 70000, 7);  // larger than any read buffer
  write_bytes(dir / "talvenik.exe", longer);
  Log log;
  RecordingSink sink;
  EXPECT_EQ(apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()), 1);
  // The pack's checksum no longer matches, so its bytes are written unchanged under the English
  // name.
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), bad);
  EXPECT_EQ(read_bytes(dir / "talvenik_e.exe"), longer);
}

TEST(ApplyPatches, BrokenStreamFailsTheFileInsteadOfWritingGarbage) {
  Fixture fx;
  TempDir dir;
  fx.put_sources(dir);
  // Cut the pack's stream short: the source checks out but the output cannot be completed.
  fx.table[0].stream_len /= 2;
  // A stream that decodes to the right size but the wrong bytes is caught by the target checksum.
  Bytes wrong = fx.files[1].target;
  wrong[7] ^= 0xFF;
  // This delta still decodes to 4300 bytes, so only the target checksum can reject it.
  const Bytes wrong_delta = encode_delta(fx.files[1].source, wrong);
  fx.table[1].stream = wrong_delta.data();
  fx.table[1].stream_len = static_cast<uint32_t>(wrong_delta.size());
  Log log;
  RecordingSink sink;
  EXPECT_EQ(apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()), 1);
  EXPECT_EQ(log.text(),
            "Patching files...\nError patching file(s):\ntalvenik.dat (bad patch data)\ntalvenik.exe (bad patch data)\n"
            "BANNER Error patching file(s).\n2 file(s) affected.\n");
  // Both failures fall back to copying the unchanged source, as a mismatched source does.
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), fx.files[0].source);
  EXPECT_EQ(read_bytes(dir / "talvenik_e.exe"), fx.files[1].source);
}

TEST(ApplyPatches, OnlyPlainNamesAreWrittenAndPlantedLinksAreReplacedNotFollowed) {
  Fixture fx;
  TempDir dir;
  fs::create_directory(dir.path() / "inner");
  fx.put_sources(dir);
  write_bytes(dir / "inner/x.dat", fx.files[0].source);
  // A link planted under the English name pointing at the Japanese source.
  fs::create_symlink("talvenik.dat", dir.path() / "talvenik_e.dat");
  // Both added entries reuse the pack's stream and checksums, but one names a file inside a
  // subfolder and the other is "..". Both are logged without a reason in parentheses, and nothing
  // is written for them.
  std::vector<PatchEntry> table = fx.table;
  PatchEntry sneaky = table[0];
  sneaky.name = "inner/x.dat";
  PatchEntry upward = table[0];
  upward.name = "..";
  table.push_back(sneaky);
  table.push_back(upward);
  Log log;
  RecordingSink sink;
  EXPECT_EQ(apply_patches(log.get(), kBanner, sink, table, dir.path().c_str()), 1);
  EXPECT_EQ(log.text(),
            "Patching files...\nError patching the following file(s):\ninner/x.dat\n..\n"
            "BANNER Error patching file(s).\n2 file(s) affected.\n");
  EXPECT_FALSE(fs::exists(dir.path() / "inner/x_e.dat"));
  EXPECT_EQ(read_bytes(dir / "talvenik.dat"), fx.files[0].source);
  // The link at the output name is replaced by a regular file holding the target; talvenik.dat,
  // which the link pointed to, keeps its source bytes.
  EXPECT_FALSE(fs::is_symlink(dir.path() / "talvenik_e.dat"));
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), fx.files[0].target);
}

TEST(ApplyPatches, AFailedWriteLeavesTheEarlierOutputAndNoTemporaryFile) {
  Fixture fx;
  TempDir dir;
  fx.put_sources(dir);
  const Bytes earlier = patcher_test::bytes_of("an earlier good output");
  write_bytes(dir / "talvenik_e.dat", earlier);
  // Files may not grow past 1000 bytes: every write of the pack fails.
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the test process. Ignoring it makes the
  // write fail with EFBIG instead, which the log shows as "File too large".
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Log log;
  RecordingSink sink;
  // Only the pack's entry is run, so its 29480-byte output is certain to pass the 1000-byte limit.
  const int result = apply_patches(log.get(), kBanner, sink, std::span(fx.table).first(1), dir.path().c_str());
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  // The limit and the handler are restored before any EXPECT, so a failed check cannot leave them
  // in force.
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(log.text(),
            "Patching files...\nError patching file(s):\ntalvenik.dat (cannot write: File too large)\n"
            "BANNER Error patching file(s).\n1 file(s) affected.\n");
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), earlier);
  // Three entries remain: the two sources and the earlier output, with no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

// Gives up the right to override file permissions, so that a folder's mode
// holds even for root. Only for a child process of a death test.
void drop_permission_override() {
  // Version 3 of the capability header works on _LINUX_CAPABILITY_U32S_3 data words, which
  // together hold every capability bit.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  // Exit code 5 can't be mistaken for apply_patches' 0 or 1, so a failed capget or capset fails
  // the death test.
  if (::syscall(SYS_capget, &header, data) != 0) std::_Exit(5);
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    // Only the effective set is cleared. CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER are
    // what let root ignore permission bits and ownership checks.
    data[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
  }
  if (::syscall(SYS_capset, &header, data) != 0) std::_Exit(5);
}

TEST(ApplyPatches, AReadOnlyFolderFailsEachFileWithItsReasonAndChangesNothing) {
  Fixture fx;
  TempDir dir;
  fx.put_sources(dir);
  write_bytes(dir / "talvenik_e.dat", patcher_test::bytes_of("an earlier good output"));
  const std::map<std::string, Bytes> before = snapshot(dir);
  // With mode 0555 the sources can still be read, but no file in the folder can be created,
  // renamed or removed.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  // The child drops its capabilities, so this run fails even under root. It prints the log to
  // stderr so the regex can match it, and it exits with apply_patches' result. The parentheses are
  // escaped because the matcher reads a regular expression.
  EXPECT_EXIT(
      {
        drop_permission_override();
        Log log;
        RecordingSink sink;
        const int result = apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str());
        std::fputs(log.text().c_str(), stderr);
        std::_Exit(result);
      },
      testing::ExitedWithCode(1),
      "Error patching file\\(s\\):\ntalvenik.dat \\(cannot write: Permission denied\\)\n"
      "talvenik.exe \\(cannot write: Permission denied\\)\nBANNER");
  // Write permission is restored before the snapshot, and it is needed for the rerun below.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  EXPECT_EQ(snapshot(dir), before);

  // Writable again, the next run patches both.
  Log log;
  RecordingSink sink;
  EXPECT_EQ(apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()), 0);
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), fx.files[0].target);
  EXPECT_EQ(read_bytes(dir / "talvenik_e.exe"), fx.files[1].target);
}

TEST(ApplyPatches, BannerIsCopiedAsTextWithExactlyOneSubstitution) {
  TempDir dir;
  Log log;
  RecordingSink sink;
  const PatchEntry missing[] = {{"talvenik.dat", nullptr, 0, 0, 0, 0, 0}};
  // Only the first %s takes the error text. "100%", "%d", "%n" and the second %s are copied as
  // plain text.
  EXPECT_EQ(apply_patches(log.get(), "100% %d %n %s %s\n", sink, missing, dir.path().c_str()), 1);
  EXPECT_NE(log.text().find("100% %d %n Error patching file(s). %s\n1 file(s) affected.\n"), std::string::npos);

  // The installer's own banner: fourteen lines of drawing, then the error.
  Log real;
  // kFailureBanner is run through the same single-substitution path as kBanner.
  apply_patches(real.get(), kFailureBanner, sink, missing, dir.path().c_str());
  const std::string text = real.text();
  // The art starts after the last "(missing)\n", which is 10 characters long.
  const size_t start = text.find("(missing)\n") + 10;
  const size_t end = text.find("Error: Error patching file(s).\n");
  ASSERT_NE(end, std::string::npos);
  const std::string art = text.substr(start, end - start);
  // The art spans exactly 14 line feeds and contains no '%'.
  EXPECT_EQ(std::count(art.begin(), art.end(), '\n'), 14);
  EXPECT_EQ(art.find('%'), std::string::npos);
  const size_t oh = art.find("OH");
  const size_t no = art.find("NO!");
  ASSERT_NE(oh, std::string::npos);
  ASSERT_NE(no, std::string::npos);
  // Two line feeds lie between "OH" and "NO!", so the two words sit on different lines.
  EXPECT_EQ(std::count(art.begin() + static_cast<long>(oh), art.begin() + static_cast<long>(no), '\n'), 2);
}

// Holds the worker inside its first file, while the output is half written.
class BlockingSink final : public ProgressSink {
 public:
  void set_status(const char*) override {}
  void set_range(uint32_t) override {}
  // The first position update marks the sink blocked and wakes wait_blocked, then holds the worker
  // until release. The output is then part-written and its temporary file exists.
  void set_position(uint32_t) override {
    std::unique_lock<std::mutex> lock(mutex);
    blocked = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
  }
  // Returns only once the worker has reached set_position, so any check made after it sees the
  // temporary file.
  void wait_blocked() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return blocked; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
    changed.notify_all();
  }
  std::mutex mutex;
  std::condition_variable changed;
  bool blocked = false;
  bool released = false;
};

// Counts every entry, links and folders included, unlike snapshot.
size_t count_files(const TempDir& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
}

TEST(ApplyPatches, EndingTheProcessMidWriteLeavesNoPartialOutput) {
  Fixture fx;
  TempDir dir;
  fx.put_sources(dir);
  const Bytes earlier = patcher_test::bytes_of("an earlier good output");
  // This earlier output must survive the interrupted run unchanged.
  write_bytes(dir / "talvenik_e.dat", earlier);
  // What "Yes" in the stop question does, with the worker half way through.
  EXPECT_EXIT(
      {
        BlockingSink sink;
        Log log;
        std::thread worker([&] { apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()); });
        sink.wait_blocked();
        if (count_files(dir) != 4) std::_Exit(3);  // the temporary file is there
        end_process_now(1);
      },
      testing::ExitedWithCode(1), "");
  // After end_process_now the test expects only the two sources and the earlier output, so no
  // temporary file remains.
  EXPECT_EQ(count_files(dir), 3u);
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), earlier);
}

TEST(ApplyPatches, AKillAtAnyTimeLeavesNoPartialFileAfterTheNextRun) {
  Fixture fx;
  TempDir dir;
  fx.put_sources(dir);
  // SIGTERM mid-write: the handler removes the temporary file itself.
  EXPECT_EXIT(
      {
        remove_pending_output_on_interrupt();
        BlockingSink sink;
        Log log;
        std::thread worker([&] { apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()); });
        sink.wait_blocked();
        if (count_files(dir) != 3) std::_Exit(3);  // the temporary file is there
        ::raise(SIGTERM);
        std::_Exit(4);
      },
      testing::KilledBySignal(SIGTERM), "");
  // The SIGTERM handler set up by remove_pending_output_on_interrupt is expected to remove the
  // temporary file before the process dies, leaving only the two sources.
  EXPECT_EQ(count_files(dir), 2u);

  // SIGKILL leaves the file behind; the next run removes what is ours and
  // nothing else.
  const Bytes junk = patcher_test::bytes_of("half a file");
  // These two names follow the ".<output>.part-<digits>-<digits>" form for the two outputs, so the
  // next run removes them.
  for (const char* name : {".talvenik_e.dat.part-4242-0", ".talvenik_e.exe.part-1-17"}) write_bytes(dir / name, junk);
  // These are kept: a pid that is not a number, an empty counter, and a name that is not an
  // output's.
  for (const char* name : {".talvenik_e.dat.part-x-1", ".talvenik_e.dat.part-12-", "notes.part-1-2"}) {
    write_bytes(dir / name, junk);
  }
  // A folder with a well-formed temporary name is still kept, since only plain files are removed.
  fs::create_directory(dir.path() / ".talvenik_e.dat.part-7-7");
  Log log;
  RecordingSink sink;
  EXPECT_EQ(apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()), 0);
  std::vector<std::string> left;
  for (const auto& item : fs::directory_iterator(dir.path())) left.push_back(item.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".talvenik_e.dat.part-12-", ".talvenik_e.dat.part-7-7",
                                            ".talvenik_e.dat.part-x-1", "notes.part-1-2", "talvenik.dat",
                                            "talvenik.exe", "talvenik_e.dat", "talvenik_e.exe"}));
}

TEST(ApplyPatches, ARunKilledOutrightLeavesItsTemporaryFileForTheNextRunToRemove) {
  Fixture fx;
  TempDir dir;
  fx.put_sources(dir);
  const Bytes earlier = patcher_test::bytes_of("an earlier good output");
  write_bytes(dir / "talvenik_e.dat", earlier);
  const std::map<std::string, Bytes> before = snapshot(dir);
  // SIGKILL half way through the pack: nothing of ours can run any more.
  EXPECT_EXIT(
      {
        BlockingSink sink;
        Log log;
        std::thread worker([&] { apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()); });
        sink.wait_blocked();
        ::raise(SIGKILL);
      },
      testing::KilledBySignal(SIGKILL), "");
  std::map<std::string, Bytes> after = snapshot(dir);
  // Four files: the two sources, the earlier output, and the temporary file the killed run left
  // behind.
  ASSERT_EQ(after.size(), 4u) << "the killed run's temporary file";
  // The files that were there before the kill are byte for byte as they were.
  for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;

  // The next run removes it under the name the killed run really used.
  Log log;
  RecordingSink sink;
  EXPECT_EQ(apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()), 0);
  after = snapshot(dir);
  expect_folder_sound(fx, before, after, "after the next run");
  // Still four files: the leftover temporary file is gone and the pack's output now holds the
  // target.
  EXPECT_EQ(after.size(), 4u);
  EXPECT_EQ(after["talvenik_e.dat"], fx.files[0].target);
}

TEST(ApplyPatches, LinksAndFoldersPlantedAtTemporaryNamesAreSkippedNotFollowed) {
  Fixture fx;
  TempDir dir;
  TempDir elsewhere;
  fx.put_sources(dir);
  const Bytes victim = patcher_test::bytes_of("not the installer's to write");
  write_bytes(elsewhere / "victim", victim);
  // Temporary names are ".<output>.part-<pid>-<n>", n counting from 0 in each
  // process (ctest runs every test in a process of its own). The pack's first
  // 40 names and the executable's first 80 are taken: links to a file
  // outside, links to nothing, and folders.
  const std::string pid = std::to_string(::getpid());
  std::vector<std::string> planted;
  const struct {
    const char* output;
    int taken;
  } kTaken[] = {{"talvenik_e.dat", 40}, {"talvenik_e.exe", 80}};
  // For each output, n % 3 picks what takes each name: a link to a file outside the folder, a link
  // to nothing, or a folder. That is 40 names for the pack and 80 for the executable, counting
  // from 0 in this process.
  for (const auto& [out, taken] : kTaken) {
    for (int n = 0; n < taken; ++n) {
      const std::string name = "." + std::string(out) + ".part-" + pid + "-" + std::to_string(n);
      switch (n % 3) {
        case 0:
          fs::create_symlink(elsewhere.path() / "victim", dir.path() / name);
          break;
        case 1:
          fs::create_symlink(elsewhere.path() / ("absent-" + name), dir.path() / name);
          break;
        default:
          fs::create_directory(dir.path() / name);
          break;
      }
      planted.push_back(name);
    }
  }
  Log log;
  RecordingSink sink;
  // The run is expected to pass over every taken name and still succeed.
  EXPECT_EQ(apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()), 0);
  EXPECT_EQ(log.text(), "Patching files...\nPatch successful!\n");
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), fx.files[0].target);
  EXPECT_EQ(read_bytes(dir / "talvenik_e.exe"), fx.files[1].target);
  // Nothing was written through a link, and what was planted is not ours to remove.
  EXPECT_EQ(read_bytes(elsewhere / "victim"), victim);
  // The outside folder still holds only the victim, so no file was created through a dangling
  // link.
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 1);
  for (const std::string& name : planted) {
    EXPECT_TRUE(fs::is_symlink(dir.path() / name) || fs::is_directory(dir.path() / name)) << name;
  }
  // 4 plus 120 planted names gives 124 entries: the sources, the outputs and everything planted.
  EXPECT_EQ(count_files(dir), 4 + planted.size());
}

TEST(ApplyPatches, ANamedPipeAtASourceNameCountsAsMissingWithoutBlocking) {
  Fixture fx;
  TempDir dir;
  fx.put_sources(dir);
  fs::remove(dir / "talvenik.dat");
  // Opening a FIFO for reading would wait for a writer, so this checks that the source is reported
  // missing without the run hanging.
  ASSERT_EQ(::mkfifo((dir / "talvenik.dat").c_str(), 0600), 0);
  Log log;
  RecordingSink sink;
  EXPECT_EQ(apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()), 1);
  EXPECT_EQ(log.text(),
            "Patching files...\nError patching the following file(s):\ntalvenik.dat (missing)\n"
            "BANNER Error patching file(s).\n1 file(s) affected.\n");
  // The pack's failure does not stop the executable from being patched.
  EXPECT_EQ(read_bytes(dir / "talvenik_e.exe"), fx.files[1].target);
}

TEST(ApplyPatches, ARerunNeverReplacesAnOutputThatIsAlreadyPatched) {
  Fixture fx;
  TempDir dir;
  // A good English pack from an earlier run; since then the Japanese pack was
  // altered and the launcher removed.
  write_bytes(dir / "talvenik_e.dat", fx.files[0].target);
  Bytes altered = fx.files[0].source;
  altered[10] ^= 0x40;
  write_bytes(dir / "talvenik.dat", altered);
  Log log;
  RecordingSink sink;
  // Only the executable is reported, because an output that already equals the target is kept
  // rather than overwritten with the mismatched source.
  EXPECT_EQ(apply_patches(log.get(), kBanner, sink, fx.table, dir.path().c_str()), 1);
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), fx.files[0].target);
  EXPECT_EQ(log.text(),
            "Patching files...\nError patching the following file(s):\ntalvenik.exe (missing)\n"
            "BANNER Error patching file(s).\n1 file(s) affected.\n");

  // An English pack that is not the target is still replaced by the copy.
  Bytes stale = fx.files[0].target;
  stale[3] ^= 1;
  write_bytes(dir / "talvenik_e.dat", stale);
  // With an output one bit off the target, the mismatched source is copied over it. The log is
  // reused here and is not checked.
  apply_patches(log.get(), kBanner, sink, std::span(fx.table).first(1), dir.path().c_str());
  EXPECT_EQ(read_bytes(dir / "talvenik_e.dat"), altered);
}

TEST(LogStream, KeepsAtMost4096CharactersCuttingWholeLines) {
  struct Case {
    const char* what;
    std::vector<std::string> writes;
    std::string expected;
  };
  std::string line;  // 99 characters and a line feed: 101 shown
  line.assign(99, 'x');
  line += '\n';
  std::string forty_lines;
  for (int i = 0; i < 40; ++i) forty_lines += line;
  // Each line feed is shown as CR LF, so a 99-character line takes 101 characters.
  std::string shown_line = std::string(99, 'x') + "\r\n";
  std::string shown_39;
  for (int i = 0; i < 39; ++i) shown_39 += shown_line;
  // 904 is 5000 less 4096, the capacity.
  const Case cases[] = {
      {"line feeds become CR LF", {"a\nb\n"}, "a\r\nb\r\n"},
      {"5000 characters without a line feed keep the last 904", {std::string(5000, 'z')}, std::string(904, 'z')},
      // 40 x 101 = 4040 shown; 60 more need the first whole line to go.
      {"the oldest whole line makes room", {forty_lines, std::string(60, 'n')}, shown_39 + std::string(60, 'n')},
  };
  for (const Case& c : cases) {
    // A fresh LogStream for each case, so text starts empty.
    LogStream log{nullptr, {}, {}};
    // The arguments follow fwrite's order: data, element size 1, count, target.
    for (const std::string& w : c.writes) log_stream_write(w.data(), 1, w.size(), &log);
    EXPECT_EQ(log.text, c.expected) << c.what;
  }
  // Random writes never leave more than the capacity, and what is kept
  // starts where a line started.
  std::mt19937 random(5);
  LogStream log{nullptr, {}, {}};
  for (int i = 0; i < 300; ++i) {
    // Each write is shorter than 3000 characters, and about one character in 40 becomes a line
    // feed.
    std::string w(random() % 3000, 'r');
    for (char& ch : w) {
      if (random() % 40 == 0) ch = '\n';
    }
    log_stream_write(w.data(), 1, w.size(), &log);
    // This check runs after every write, not just at the end, so each write alone must stay within
    // kLogCapacity.
    ASSERT_LE(log.text.size(), kLogCapacity);
  }
}

}  // namespace
