// Commands that no longer do anything: each tells the caller so once per run, in a message box.
#include <atomic>

#include "core/apperrors.h"
#include "core/newstring.h"
#include "zyr.h"

namespace zyr {
namespace {

// Each value indexes both the message table and the said flags, so the order here must match the
// order of the messages: kGetCL is 4 and picks the fifth text.
enum Removed {
  kBreak,
  kCreateFullscreenAdvert,
  kEnableClearColor,
  kEnableClearDepth,
  kGetCL,
  kGetDeviceName,
  kNotificationCreate,
  kSetImageSavePixels,
  kSetIntendedDeviceSize,
  kSetRawWritePath,
  kSetSortCreated,
  kSetSortDepth,
  kSetSortTextures,
  kSetSortTransparentDepth,
  kSetTransitionMode,
  // Must stay last, because its value is the length of both arrays.
  kRemovedCount
};

// One entry per enumerator, in the same order. The second entry is two adjacent literals that the
// compiler joins, so a comma between them would shift each later message by one. With too few
// entries the array still compiles, and the tail holds null pointers.
constexpr const char* kRemovedMessages[kRemovedCount] = {
    "Break() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
    "CreateFullscreenAdvert() has been removed from Zyrforge and no longer does anything. You should use "
    "ShowFullscreenAdvertAdMob() or ShowFullscreenAdvertChartboost() or ShowFullscreenAdvertAmazon() instead",
    "EnableClearColor() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
    "EnableClearDepth() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
    "GetCL() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
    "GetDeviceName() has been removed from Zyrforge, please use GetDeviceBaseName() and GetDeviceType() instead",
    "NotificationCreate() has been removed from Zyrforge and no longer does anything. You should use SetLocalNotification() instead",
    "SetImageSavePixels() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
    "SetIntendedDeviceSize() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
    "SetRawWritePath() has been removed from Zyrforge, please use \"raw:\" file paths instead",
    "SetSortCreated() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
    "SetSortDepth() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
    "SetSortTextures() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
    "SetSortTransparentDepth() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
    "SetTransitionMode() has been removed from Zyrforge and no longer does anything, it should be removed from your code",
};

// Never cleared, not even by a master reset.
std::atomic<bool> removedSaid[kRemovedCount];

// The exchange sets the flag and returns its old value in one atomic step, so when several threads
// call the same command at once only one of them gets false and shows the box. The flag is already
// set while the message is being shown, so a repeated call during that time stays silent.
void SayRemoved(Removed command) {
  if (!removedSaid[command].exchange(true)) PlatformMessage(kRemovedMessages[command]);
}

}  // namespace

void Break() { SayRemoved(kBreak); }

void CreateFullscreenAdvert() { SayRemoved(kCreateFullscreenAdvert); }

// Arguments of the commands here are left unnamed because they are ignored; they remain so that
// existing calls still compile.
void EnableClearColor(int) { SayRemoved(kEnableClearColor); }

void EnableClearDepth(int) { SayRemoved(kEnableClearDepth); }

// Still hands out a new heap text on each call, not just the first, because callers free the
// result with DeleteString as they do for other text commands.
char* GetCL() {
  SayRemoved(kGetCL);
  return NewString("");
}

char* GetDeviceName() {
  SayRemoved(kGetDeviceName);
  return NewString("");
}

// The three pointers are never read, so null is as good as any text.
void NotificationCreate(const char*, const char*, const char*) { SayRemoved(kNotificationCreate); }

void SetImageSavePixels(int) { SayRemoved(kSetImageSavePixels); }

void SetIntendedDeviceSize(int, int) { SayRemoved(kSetIntendedDeviceSize); }

void SetRawWritePath(const char*) { SayRemoved(kSetRawWritePath); }

void SetSortCreated(int) { SayRemoved(kSetSortCreated); }

void SetSortDepth(int) { SayRemoved(kSetSortDepth); }

void SetSortTextures(int) { SayRemoved(kSetSortTextures); }

void SetSortTransparentDepth(int) { SayRemoved(kSetSortTransparentDepth); }

void SetTransitionMode(int) { SayRemoved(kSetTransitionMode); }

}  // namespace zyr
