// A page without shared memory has one thread. The engine starts a few workers (background
// scene parses, the opener's reaper); here each runs to its end where it is started, so
// waiting for it never blocks and its result is there at once. Replaces the C library's
// threads, which only fail.
#include <pthread.h>

#include <cerrno>
#include <cstdint>
#include <map>

namespace {
struct Finished {
  void* result = nullptr;
  bool detached = false;
};
std::map<pthread_t, Finished>& Threads() {
  // Not reset: the threads still running.
  static std::map<pthread_t, Finished> threads;
  return threads;
}
// Not reset: a thread's id stays unique in the page.
uintptr_t nextThread = 1;
}  // namespace

extern "C" {

int pthread_create(pthread_t* thread, const pthread_attr_t*, void* (*start)(void*), void* arg) {
  // Musl names threads by a number in C++ and by a pointer in C; a cast suits both.
  const pthread_t id = (pthread_t)(nextThread++ << 4);
  Threads()[id] = {};
  void* result = start(arg);
  auto it = Threads().find(id);
  if (it != Threads().end()) {
    if (it->second.detached)
      Threads().erase(it);
    else
      it->second.result = result;
  }
  *thread = id;
  return 0;
}

int pthread_join(pthread_t thread, void** result) {
  auto it = Threads().find(thread);
  if (it == Threads().end()) return ESRCH;
  if (result) *result = it->second.result;
  Threads().erase(it);
  return 0;
}

int pthread_detach(pthread_t thread) {
  auto it = Threads().find(thread);
  if (it == Threads().end()) return ESRCH;
  Threads().erase(it);
  return 0;
}
}
