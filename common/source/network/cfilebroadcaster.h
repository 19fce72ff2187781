// cFileBroadcaster: announces a named set of files on the LAN and serves every receiver that
// connects with a cFileSender of its own, sweeping finished senders on its thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/zyrstring.h"
#include "core/zyrthread.h"
#include "network/broadcast.h"
#include "network/cnetworklistener.h"

#include <winapi/winapi_kernel.h>

namespace zyr {

class cFileSender;

class cFileBroadcaster : public ZYRThread {
 public:
  // Receivers served at once; a connection beyond them is closed with a report.
  static constexpr uint32_t kMaxSenders = 32;

  cFileBroadcaster(uint32_t capacity, const char* name, int32_t listenPort, int32_t broadcastPort);
  ~cFileBroadcaster() override;

  bool AddFile(const char* name);
  void Start() override;
  void Stop() override;
  uint32_t GetNumSenders();
  // Per sender, newest first, up to maximum: the name "Unknown", its current file and progress.
  uint32_t GetSenders(uint32_t maximum, ZYRString* names, ZYRString* files, float* progress);
  void StartBroadcasting();
  void StopBroadcasting();
  int32_t GetCompletedTransfers() const { return m_iCompleted.load(); }

  // One sweep: deletes every finished sender; public for the tests.
  void RemoveFinished();
  // Puts a sender at the head of the list.
  void AddSender(cFileSender* sender);

 protected:
  uint32_t Run() override;

 private:
  void DeleteSenders();

  uint32_t m_iBroadcastPort;
  uint32_t m_iListenPort;
  Broadcaster m_announcer;
  Broadcaster m_announcerV6;
  cNetworkListener m_listener;
  cFileSender* m_pSenders = nullptr;
  winapi::CRITICAL_SECTION m_lock{};
  ZYRString* m_pNames;
  uint32_t m_iCapacity;
  uint32_t m_iCount = 0;
  std::atomic<int32_t> m_iCompleted{0};
};

}  // namespace zyr
