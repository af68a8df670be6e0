#pragma once
// The worker threads that draw a frame in horizontal bands side by side.
//
// The threads are made once by Init and ended by Release; between batches they
// sleep. Run hands out the bands of one batch of draws, draws bands itself on
// the calling thread and returns when every band is drawn, so whatever the
// caller wrote before Run is seen by the workers and whatever they drew is
// seen by the caller afterwards. No lock is held while a band is drawn, and
// the caller waits only for bands that were taken: a worker the system has
// not woken yet in time finds nothing left and sleeps again.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::render {

class BandPool {
 public:
  // Draws rows [y0, y1) of the batch; called once per band, from any thread.
  using BandFn = void (*)(void* context, int y0, int y1);

  BandPool() = default;
  ~BandPool() { Release(); }
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  // `threads` draw (the calling thread is one of them); the frame is split
  // into `bands` bands, 0 meaning four per thread so a thread that finishes
  // early takes another. One thread and one band draws as without a pool.
  // Batches covering fewer than `aloneBelow` pixels are drawn by the calling
  // thread alone. Calling Init again first releases the threads it had.
  void Init(int threads, int bands = 0, std::int64_t aloneBelow = 0);
  void Release();

  int Threads() const { return static_cast<int>(workers_.size()) + 1; }
  int Bands() const { return bands_; }
  // Batches handed to the workers so far.
  std::uint64_t WorkerBatches() const { return batch_; }

  // Calls fn for the rows [0, height) of a batch covering about `pixels`
  // pixels, band by band spread over the threads, or in one go on this
  // thread; returns when all is drawn. Init and Release are not called while
  // a Run is under way.
  void Run(int height, BandFn fn, void* context, std::int64_t pixels);

 private:
  void Work(std::uint64_t seen);
  // Takes and draws bands of batch `batch` until none is left.
  void DrawBands(std::uint64_t batch);

  std::vector<std::thread> workers_;
  int bands_ = 1;
  std::int64_t aloneBelow_ = 0;
  std::mutex runMutex_;  // held by the thread whose batch the workers draw

  std::mutex mutex_;
  std::condition_variable wake_;  // a new batch, or stop
  std::uint64_t wakeBatch_ = 0;   // the latest batch handed out (under mutex_)
  bool stopping_ = false;         // (under mutex_)

  // The batch being drawn, written by Run before it publishes the batch in
  // claim_ and left alone until every band of it is finished.
  std::uint64_t batch_ = 0;
  BandFn fn_ = nullptr;
  void* context_ = nullptr;
  int height_ = 0;
  // The batch in the high 32 bits, the next band to take in the low ones:
  // a worker late for its batch cannot take a band of the next one.
  std::atomic<std::uint64_t> claim_{0};
  std::atomic<int> finished_{0};  // bands of the batch drawn
};

// The pool every device draws with; started by the platform layer.
extern BandPool g_BandPool;

// How many threads drawing is worth on this machine: one per core, at most 8.
int DefaultBandThreads();

// Batches smaller than this (about five full 640 x 480 screens) are drawn by
// one thread in a millisecond or two, a tenth of a 60 Hz frame: waking the
// workers and splitting the rows would cost more processor time than the
// wait it saves. A play frame with its tile layers and sprites stays below.
constexpr std::int64_t kDrawAloneBelowPixels = 1'500'000;

}  // namespace plat::render
