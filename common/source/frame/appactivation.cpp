// The pause and resume notices of the main window's activation.
#include <utility>

#include "frame/frametiming.h"
#include "zyr.h"

namespace zyr {
namespace {

struct Activation {
  bool paused = false;
  bool resumed = false;
  bool resumedThisFrame = false;
  bool firstActivation = true;
} activation;

}  // namespace

void PlatformAppPaused() { activation.paused = true; }

// The first activation is the window being shown at start-up, not a return to the program.
void PlatformAppResumed() {
  if (std::exchange(activation.firstActivation, false)) return;
  activation.resumed = true;
  activation.resumedThisFrame = true;
}

void PlatformAppPausing() {}

void ClearResumedThisFrame() { activation.resumedThisFrame = false; }

int GetPaused() { return std::exchange(activation.paused, false); }
int GetResumed() { return std::exchange(activation.resumed, false); }
int GetResumedThisFrame() { return activation.resumedThisFrame; }

}  // namespace zyr
