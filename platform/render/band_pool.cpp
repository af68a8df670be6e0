#include "platform/render/band_pool.h"

#include <algorithm>
#include <string>

#include <emmintrin.h>

#include "platform/sync.h"

namespace plat::render {

BandPool g_BandPool;

int DefaultBandThreads() {
  // A 640 x 480 frame gains little past eight threads, and each one more
  // costs a wake-up per batch.
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(cores), 1, 8);
}

void BandPool::Init(int threads, int bands, std::int64_t aloneBelow) {
  Release();
  threads = std::max(threads, 1);
  aloneBelow_ = aloneBelow;
  bands_ = bands > 0 ? bands : (threads == 1 ? 1 : 4 * threads);
  stopping_ = false;
  workers_.reserve(static_cast<std::size_t>(threads - 1));
  // A worker waits for the first batch after the ones already handed out.
  for (int i = 1; i < threads; ++i) {
    workers_.emplace_back([this, i, seen = batch_] {
      SetCurrentThreadName(("draw-" + std::to_string(i)).c_str());
      Work(seen);
    });
  }
}

void BandPool::Release() {
  if (!workers_.empty()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
  }
  bands_ = 1;
}

void BandPool::Run(int height, BandFn fn, void* context, std::int64_t pixels) {
  if (height <= 0) return;
  if (pixels < aloneBelow_) {
    fn(context, 0, height);
    return;
  }
  // The workers serve one batch at a time; a second drawing thread (another
  // device) draws its batch by itself rather than wait.
  std::unique_lock<std::mutex> running(runMutex_, std::try_to_lock);
  if (workers_.empty() || !running.owns_lock()) {
    // Bands in order on this thread: the same pixels, without waking anyone.
    for (int band = 0; band < bands_; ++band) {
      const int y0 = height * band / bands_, y1 = height * (band + 1) / bands_;
      if (y0 < y1) fn(context, y0, y1);
    }
    return;
  }
  ++batch_;
  fn_ = fn;
  context_ = context;
  height_ = height;
  finished_.store(0, std::memory_order_relaxed);
  claim_.store(batch_ << 32, std::memory_order_release);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wakeBatch_ = batch_;
  }
  wake_.notify_all();
  DrawBands(batch_);
  // Only bands already taken remain; they are short, so wait awake, and
  // give the processor away only if one takes long (its thread was stopped).
  for (int spins = 0; finished_.load(std::memory_order_acquire) < bands_; ++spins) {
    if (spins < 20000)
      _mm_pause();
    else
      std::this_thread::yield();
  }
}

void BandPool::DrawBands(std::uint64_t batch) {
  for (;;) {
    std::uint64_t claim = claim_.load(std::memory_order_acquire);
    do {
      if ((claim >> 32) != batch || static_cast<int>(claim & 0xFFFFFFFFu) >= bands_) return;
    } while (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel, std::memory_order_acquire));
    const int band = static_cast<int>(claim & 0xFFFFFFFFu);
    const int y0 = height_ * band / bands_, y1 = height_ * (band + 1) / bands_;
    if (y0 < y1) fn_(context_, y0, y1);
    finished_.fetch_add(1, std::memory_order_release);
  }
}

void BandPool::Work(std::uint64_t seen) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || wakeBatch_ != seen; });
      if (stopping_) return;
      seen = wakeBatch_;
    }
    DrawBands(seen);
  }
}

}  // namespace plat::render
