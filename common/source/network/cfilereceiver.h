// cFileReceiver: takes a sender's offer over TCP, asks only for the files it lacks or holds in
// an older or other-sized form, and writes them, on its own thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "network/cfiletransfer.h"

namespace zyr {

class cFileReceiver : public cFileTransfer {
 public:
  // Caps on a sender's offer; beyond them the transfer ends.
  static constexpr uint32_t kMaxFiles = 65536;
  static constexpr uint32_t kMaxNameBytes = 1024;

  cFileReceiver() = default;
  ~cFileReceiver() override;

  bool Connect(const char* ip, uint32_t port, uint32_t timeout);
  bool SetSender(ZYRSocket* connection, bool owns);
  void Reset();
  float GetProgress() const;
  bool GetSuccess() const { return m_bSuccess; }

  // Whether an offered entry is asked for: a name the file layer accepts for writing, outside
  // the plug-in folder, not empty, of non-zero size, and not already held at that size and an
  // equal or newer time.
  static bool IsWanted(const char* name, uint32_t size, int32_t modified);

  // The transfer on a connected socket (the thread's work, public for the fuzz target).
  void Receive(ZYRSocket* connection);

 protected:
  uint32_t Run() override;

 private:
  std::atomic<bool> m_bSuccess{false};
  std::atomic<int64_t> m_iExpected{0};
  std::atomic<int64_t> m_iReceived{0};
  char m_buffer[1500];
};

}  // namespace zyr
