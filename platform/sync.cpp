/*
 * Applies a priority or a name to the calling thread through pthread and Linux calls; a refused
 * request is ignored and leaves the thread as it was.
 */
#include "platform/sync.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace plat {

void SetCurrentThreadPriority(ThreadPriority priority) {
  if (priority == ThreadPriority::TimeCritical) {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    // Real-time FIFO at its lowest level is tried first; only if that is refused does it fall back
    // to nice -10 on this thread's kernel id.
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), -10);
  } else if (priority == ThreadPriority::Idle) {
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
  }
}

void SetCurrentThreadName(const char* name) {
  char kept[16] = {};
  std::strncpy(kept, name, sizeof kept - 1);  // a longer name would be refused whole
  pthread_setname_np(pthread_self(), kept);
}

}  // namespace plat
