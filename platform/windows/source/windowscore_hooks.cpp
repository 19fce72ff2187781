// The platform hooks, empty on this platform, and the settings that only other platforms read.
#include <algorithm>

#include "core/newstring.h"
#include "core/platformhooks.h"
#include "zyr.h"

namespace zyr {
namespace {

// Answers the engine's platform calls where there is nothing to do here: the hooks have empty
// bodies, and the queries return fixed values. The one state kept is the assets mode, which
// SetAssetsMode writes.
int assetsMode = 0;

}  // namespace

void PlatformPrepare3D() {}
void PlatformFrameHook() {}
void PlatformStartHook() {}
void PlatformPauseHook() {}
void PlatformResumeHook() {}
void PlatformCheckJoysticks() {}
bool PlatformCanRotate() { return false; }
void PlatformSetOrientations(int, int, int, int) {}
void PlatformShowKeyboard() {}
void PlatformHideKeyboard() {}
void PlatformStopTextInput() {}
bool PlatformUsesNativeTextInput() { return false; }
void PlatformEditBoxChanged() {}
void PlatformEditBoxCursorMoved() {}
void PlatformWindowActivated() {}
void PlatformNotificationSet(int, const char*, const char*) {}
void PlatformNotificationCancelled(int) {}
bool PlatformAdvertAvailable() { return false; }
void PlatformAdvertNoOp() {}
void PlatformRefreshNativeAdvert() {}
void PlatformShowFullscreenAdvert() {}
int PlatformGetAdvertPortal() { return 642; }
float PlatformGetImageScale() { return 1.0f; }
void PlatformFileWritten(const char*) {}
void PlatformUpdateHook() {}

void SetPlatformOption(int) {}

// The stored mode is returned, so the caller can see when its value was limited: 5 gives 2 and -1
// gives 0.
int SetAssetsMode(int mode) {
  assetsMode = std::clamp(mode, 0, 2);
  return assetsMode;
}

// Nothing is looked up: the name is ignored and the default comes back through NewString, not as
// the caller's own pointer.
char* LoadSharedVariable(const char*, const char* defaultValue) { return NewString(defaultValue); }

}  // namespace zyr
