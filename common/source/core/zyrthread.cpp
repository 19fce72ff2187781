#include "core/zyrthread.h"

#include <thread>

namespace zyr {
namespace {

// Static initialisation runs on the thread that loads the program.
const std::thread::id mainThreadID = std::this_thread::get_id();

}  // namespace

bool IsMainThread() { return std::this_thread::get_id() == mainThreadID; }

ZYRThread::ZYRThread() { PlatformInit(); }

ZYRThread::~ZYRThread() {
  stopRequested = 1;
  PlatformStop();
  if (running) Join();
  PlatformTerminate();
  PlatformCleanUp();
}

void ZYRThread::Start() {
  if (running) return;
  stopRequested = 0;
  running = 1;
  PlatformStart();
}

void ZYRThread::Stop() {
  stopRequested = 1;
  PlatformStop();
}

}  // namespace zyr
