// cFileSender: offers a list of files to one receiver over TCP and sends those it asks for, on
// its own thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "network/cfiletransfer.h"

namespace zyr {

class cFileSender : public cFileTransfer {
 public:
  // The longest the sender waits for a receiver's answer; a silent receiver ends the transfer.
  static constexpr uint32_t kReceiveTimeout = 10000;

  explicit cFileSender(uint32_t capacity);
  ~cFileSender() override;

  bool AddFile(const char* name);
  bool Connect(const char* ip, uint32_t port, uint32_t timeout);
  bool SetReceiver(ZYRSocket* connection, bool owns);
  void Reset(uint32_t capacity);
  float GetProgress();
  int GetCurrentFile(ZYRString& out);

  cFileSender* m_pNext = nullptr;  // a broadcaster's list

 protected:
  uint32_t Run() override;

 private:
  void FreeNames();
  // The transfer on a connected socket; false when it ended early.
  bool Serve(ZYRSocket* connection);

  ZYRString* m_pNames = nullptr;
  uint32_t m_iCapacity = 0;
  uint32_t m_iCount = 0;
  // Read by GetProgress and GetCurrentFile while the thread writes them.
  std::atomic<int64_t> m_iCurrentSize{0};
  std::atomic<int64_t> m_iToSend{0};
  std::atomic<int64_t> m_iSent{0};
  std::atomic<int32_t> m_iCurrent{0};
};

}  // namespace zyr
