// Local notifications: one file per number at the root of the write folder holding the due time
// (4 bytes, Unix seconds) and the message (a 4-byte byte count and its bytes). Other platforms
// hand them to the system as well; this one only keeps the files until they are due.
#include <cstdio>

#include "files/cfile.h"
#include "frame/frametiming.h"
#include "core/newstring.h"
#include "core/platformhooks.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {
namespace {

constexpr int kMaxNotifications = 100;
constexpr double kExpiryPeriod = 5.0;  // engine seconds between expiry passes
constexpr uint32_t kHeaderBytes = 8;

double lastExpiryPass = -kExpiryPeriod;

struct NotificationPath {
  explicit NotificationPath(int notificationID) {
    std::snprintf(text, sizeof text, "/zyr_notification_%d", notificationID);
  }
  char text[32];
};

bool IsValidID(int notificationID) {
  if (notificationID >= 1 && notificationID <= kMaxNotifications) return true;
  Error("Local notification ID must be in the range 1 to 100");
  return false;
}

// False when the write folder holds no file for the number. A file shorter than its header
// reads as due at 0 with no message.
bool ReadNotification(int notificationID, int32_t& due, ZYRString* message) {
  const NotificationPath path(notificationID);
  due = 0;
  if (message) message->SetStr("");
  if (!cFile::ExistsWrite(path.text)) return false;
  cFile file;
  if (!file.OpenToRead(path.text) || file.GetSize() < kHeaderBytes) return true;
  due = file.ReadInteger();
  if (message) file.ReadPrefixedString(*message);
  return true;
}

}  // namespace

void SetLocalNotification(int notificationID, int dueTime, const char* message) {
  SetLocalNotification(notificationID, dueTime, message, "");
}

void SetLocalNotification(int notificationID, int dueTime, const char* message, const char* extra) {
  if (!IsValidID(notificationID) || dueTime < GetUnixTime()) return;
  const ZYRString text(message ? message : "");
  cFile file;
  if (!file.OpenToWrite(NotificationPath(notificationID).text)) return;
  file.WriteInteger(dueTime);
  file.WritePrefixedString(text.GetStr());
  file.Close();
  PlatformNotificationSet(notificationID, text.GetStr(), extra ? extra : "");
}

void CancelLocalNotification(int notificationID) {
  if (!IsValidID(notificationID)) return;
  const NotificationPath path(notificationID);
  if (cFile::ExistsWrite(path.text)) DeleteFile(path.text);
  PlatformNotificationCancelled(notificationID);
}

int GetLocalNotificationExists(int notificationID) {
  return IsValidID(notificationID) && cFile::ExistsWrite(NotificationPath(notificationID).text) ? 1 : 0;
}

int GetLocalNotificationTime(int notificationID) {
  int32_t due = 0;
  if (IsValidID(notificationID)) ReadNotification(notificationID, due, nullptr);
  return due;
}

char* GetLocalNotificationMessage(int notificationID) {
  int32_t due;
  ZYRString message;
  if (IsValidID(notificationID)) ReadNotification(notificationID, due, &message);
  return NewString(message.GetStr());
}

// A notification due in the current second is kept until a later pass.
void PlatformExpireLocalNotifications() {
  const double sinceLastPass = engineClock.now - lastExpiryPass;
  if (sinceLastPass > 0 && sinceLastPass < kExpiryPeriod) return;
  lastExpiryPass = engineClock.now;
  const int32_t now = GetUnixTime();
  for (int notificationID = 1; notificationID <= kMaxNotifications; ++notificationID) {
    int32_t due;
    if (ReadNotification(notificationID, due, nullptr) && due < now) DeleteFile(NotificationPath(notificationID).text);
  }
}

}  // namespace zyr
