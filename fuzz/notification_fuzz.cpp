// Reading a local-notification file of any content: its due time, its message, and the expiry
// pass that reads every notification file.
#include "fuzz_engine.h"
#include "core/platformhooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  zyrfuzz::WriteInput("zyr_notification_1", data, size);
  zyr::GetLocalNotificationTime(1);
  zyr::DeleteString(zyr::GetLocalNotificationMessage(1));
  zyr::PlatformExpireLocalNotifications();
  return 0;
}
