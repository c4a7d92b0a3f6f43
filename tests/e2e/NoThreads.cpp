// Preloaded into the program to start it while the system has no thread to give: the first
// thread creations fail as they do at the process limit (VORLIX_FAILED_THREADS of them, 1 when
// unset), later ones go through.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>

namespace {

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

std::atomic<int> failed{0};

int Limit() {
  const char* value = std::getenv("VORLIX_FAILED_THREADS");
  return value != nullptr ? std::atoi(value) : 1;
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept {
  if (failed.fetch_add(1) < Limit()) return EAGAIN;
  static const auto real = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
  return real(thread, attributes, start, argument);
}
