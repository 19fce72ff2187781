// Preloaded into a program by run_startup.py: when the program's SDL_GL_SwapWindow numbered
// FIRST_SWAP_COUNT (1 when unset) returns, writes one line to the file named by FIRST_SWAP_OUT
// and ends the process at once:
//   FIRST_SWAP monotonic_ns=<CLOCK_MONOTONIC> cpu_ms=<process user + system CPU so far>
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

void SDL_GL_SwapWindow(void* window) {
  void (*swap)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  swap(window);
  static int swaps = 0;
  const char* count = getenv("FIRST_SWAP_COUNT");
  if (++swaps < (count ? atoi(count) : 1)) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
  const char* path = getenv("FIRST_SWAP_OUT");
  FILE* out = path ? fopen(path, "w") : stderr;
  if (out) {
    fprintf(out, "FIRST_SWAP monotonic_ns=%lld cpu_ms=%.1f\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
            cpuMs);
    fclose(out);
  }
  _exit(0);
}
