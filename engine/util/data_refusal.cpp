#include "engine/util/data_refusal.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

void ReportRefusedData(const char* path, const char* reason) {
  // Loads run on the main thread and the music thread.
  static std::mutex lock;
  static std::set<std::string> reported;
  const std::string name = path ? path : "(unnamed)";
  {
    std::lock_guard guard(lock);
    // Bounded: a data set holds a few thousand files at most.
    if (reported.size() >= 4096 || !reported.insert(name).second) return;
  }
  std::fprintf(stderr, "talvenik: data file refused: %s (%s)\n", name.c_str(), reason ? reason : "unreadable");
}
