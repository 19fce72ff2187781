// What the file sender and receiver share: one TCP connection, either made to an address by the
// transfer's own thread or handed over, and owned or not.
#pragma once

#include <cstdint>

#include "core/zyrstring.h"
#include "core/zyrthread.h"

#include <winapi/winapi_kernel.h>

namespace zyr {

class ZYRSocket;

class cFileTransfer : public ZYRThread {
 public:
  static constexpr uint32_t kMaxAddressChars = 39;

  cFileTransfer();
  ~cFileTransfer() override;

  // Requests the stop and closes an owned connection, which ends a blocked transfer.
  void Stop() override;
  bool IsFinished() const { return !IsRunning(); }

 protected:
  // The checks and storage of Connect; running is the refusal while the thread runs.
  bool SetAddress(const char* ip, uint32_t port, uint32_t timeout, const char* running, const char* invalid);
  bool SetConnection(ZYRSocket* connection, bool owns, const char* running, const char* invalid);
  // Connects when there is no connection yet; false, with the warning, when that fails.
  bool EnsureConnected(const char* failed);
  // Deletes the connection if owned, under the lock.
  void DropConnection();
  // Joins the thread and deletes an owned connection; derived destructors call it first.
  void Finish();

  winapi::CRITICAL_SECTION m_lock{};
  ZYRSocket* m_pConnection = nullptr;
  bool m_bOwnsConnection = true;

 private:
  char m_szAddress[kMaxAddressChars + 1] = {};
  uint32_t m_iPort = 0;
  uint32_t m_iTimeout = 3000;
};

}  // namespace zyr
