// ZYRSocket: the engine's TCP connection, with a 1,400-byte send buffer (larger for a multiplayer
// connection) and a stream of typed values (little-endian, strings as a 32-bit length and the bytes). ZYRSocketTimeout: the watcher
// that ends a connect that outlasts its time-out.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/zyrthread.h"

#include <winapi/winapi_winsock.h>

namespace zyr {

class ZYRSocket;
class ZYRString;

class ZYRSocketTimeout : public ZYRThread {
 public:
  void SetOwner(ZYRSocket* owner, uint32_t timeout) {
    m_pOwner = owner;
    m_iTimeout = timeout;
  }

 protected:
  uint32_t Run() override;

 private:
  ZYRSocket* m_pOwner = nullptr;
  uint32_t m_iTimeout = 0;
};

class ZYRSocket : public ZYRThread {
 public:
  static constexpr uint32_t kBufferSize = 1400;
  // The most whole pieces of a large SendData handed to one send call.
  static constexpr uint32_t kPiecesPerSend = 64;
  // The longest string a receive accepts; a longer length ends the connection.
  static constexpr uint32_t kMaxStringBytes = 1u << 20;
  // The longest a send call, or a command's receive call, waits for the peer to take or give a
  // byte; one that runs out ends the connection with a report.
  static constexpr uint32_t kStallTimeout = 2000;
  // A socket command waits for its peer at most kCommandWait ms plus 1 s for each kCommandRate
  // bytes it sends or reads: the least rate a peer must keep up.
  static constexpr uint32_t kCommandWait = 2000;
  static constexpr uint32_t kCommandRate = 32 * 1024;

  // While it lives, the socket's sends and receives together wait for the peer at most the
  // command's time for this many bytes, counted from the first call that has to wait; a send or
  // receive that runs out of it fails as a call past its own time-out does. The socket commands
  // bound each command by one.
  class CommandBound {
   public:
    CommandBound(ZYRSocket& socket, uint64_t bytes);
    ~CommandBound();
    CommandBound(const CommandBound&) = delete;
    CommandBound& operator=(const CommandBound&) = delete;

   private:
    ZYRSocket& m_socket;
  };

  ZYRSocket() = default;
  // A connected socket made from an accepted one.
  explicit ZYRSocket(winapi::SOCKET accepted);
  ~ZYRSocket() override;

  bool Connect(const char* ip, uint32_t port, uint32_t timeout);
  bool ConnectASync(const char* ip, uint32_t port, uint32_t timeout);
  void Close();
  void ForceClose();
  // Each receive call waits at most this long (0: no limit); one that runs out ends the connection.
  void SetReceiveTimeout(uint32_t milliseconds);
  // Each send call waits at most this long for the peer (kStallTimeout from the connect).
  void SetSendTimeout(uint32_t milliseconds);
  // Grows the send and receive buffers to this many bytes, keeping what they hold: fewer, larger
  // send and recv calls carry the same stream.
  void SetBufferSize(uint32_t bytes);

  bool Flush();
  uint32_t GetBytesAvailable();
  // Whether count bytes can be read without waiting. Only when the receive buffer holds fewer
  // does it take in, without waiting, what the system holds; a peer that has closed its side
  // then ends the connection.
  bool HasBytes(uint32_t count);
  // The received bytes not yet read, for a reader that checks a whole value is there.
  const char* GetBuffered() const { return m_recvBuffer.get() + m_iRecvPos; }
  uint32_t GetBufferedCount() const { return m_iRecvCount - m_iRecvPos; }

  bool SendChar(uint8_t value);
  bool SendInt(int32_t value);
  bool SendUInt(uint32_t value);
  bool SendFloat(float value);
  bool SendString(const char* text);
  bool SendData(const void* data, int32_t count);
  bool SendFile(const char* path);
  // Hands the system as much of the bytes as it takes without waiting, past the send buffer:
  // the number taken, 0 when it takes none now, -1 once the connection has ended.
  int32_t TrySend(const char* bytes, size_t count);

  uint8_t RecvChar();
  int32_t RecvInt();
  uint32_t RecvUInt();
  float RecvFloat();
  int32_t RecvString(ZYRString& out);
  int32_t RecvData(void* data, int32_t size);

  bool IsConnected() const { return m_bConnected.load(); }
  bool IsConnecting() const { return m_bConnecting.load(); }
  bool HasEnded() const { return m_bEnded.load(); }
  // The peer's address, for the thread that connects the socket or owns it once connected.
  const char* GetRemoteIP() const { return m_szIP; }
  // The peer's address, for any thread, also while another connects the socket.
  void CopyRemoteIP(ZYRString& out) const;
  uint32_t GetRemotePort() const { return m_iPort; }
  float GetProgress() const { return m_fProgress.load(); }
  uint32_t GetSendCount() const { return m_iSendCount; }

  // Whether HasBytes found the end the peer makes by closing after all it sent, rather than a
  // reset or a failure.
  bool PeerFinished() const { return m_bPeerFinished; }

  ZYRSocket* m_pNext = nullptr;  // a listener's list of accepted sockets

 protected:
  uint32_t Run() override;

 private:
  friend class ZYRSocketTimeout;

  bool Begin(const char* ip, uint32_t port, uint32_t timeout, bool async);
  void StartWatcher();
  void StopWatcher();
  // One attempt: 1 connected, 0 refused or failed, -1 connected after the attempt was cancelled.
  int Attempt();
  void DropSocket();
  void Connected();
  // False, with the unconnected error for the operation, unless the socket can send or receive.
  bool Usable(const char* unconnected) const;
  // Before a call that has to wait, inside a command: cuts its time-out (option SO_SNDTIMEO or
  // SO_RCVTIMEO; perCall ms, or kStallTimeout when 0) to what is left of the command's time; false,
  // with WSAETIMEDOUT, when nothing is left. Outside a command the socket's own time-outs hold.
  bool Within(int option, uint32_t perCall);
  // send or recv as the call makes it, without waiting when the system can take or give bytes
  // at once: only a call that has to wait pays for its time-out.
  int SendSome(const char* bytes, int count);
  int RecvSome(char* out, int count);
  bool SendAll(const char* bytes, uint32_t count);
  bool SendValue(const void* bytes, uint32_t count, const char* unconnected);
  bool RecvExact(void* bytes, uint32_t count);
  // Ends the connection after a string's body stopped with this receive result; a peer that ran
  // out of a command's time is reported and its connection closed.
  void EndString(int result);
  // One receive as recv makes it, served first from what an earlier receive took in beyond its
  // request: small values cost no call of their own.
  int Receive(char* out, int count);
  void End() { m_bEnded = true; }
  // Room in the receive buffer for count unread bytes, moving or growing it.
  void MakeRoom(uint32_t count);

  std::atomic<winapi::SOCKET> m_socket{winapi::INVALID_SOCKET};
  // Guards m_szIP's writes and the reads of other threads.
  mutable std::mutex m_ipLock;
  char m_szIP[65] = {};
  uint32_t m_iPort = 0;
  std::atomic<bool> m_bConnected{false};
  std::atomic<bool> m_bConnecting{false};
  std::atomic<bool> m_bEnded{false};
  bool m_bPeerFinished = false;
  std::atomic<bool> m_bASync{false};
  uint32_t m_iTimeout = 3000;
  uint32_t m_iSendTimeout = 0;
  uint32_t m_iReceiveTimeout = 0;
  // The bytes of the command under way, the end of its time once a call has had to wait, and
  // whether a call's time-out was cut to it.
  uint64_t m_iCommandBytes = 0;
  std::chrono::steady_clock::time_point m_commandEnd;
  bool m_bInCommand = false;
  bool m_bCommandTimed = false;
  bool m_bTimeoutsCut = false;
  std::atomic<float> m_fProgress{0};
  uint32_t m_iBufferSize = kBufferSize;
  std::unique_ptr<char[]> m_sendBuffer{new char[kBufferSize]};
  uint32_t m_iSendCount = 0;
  std::unique_ptr<char[]> m_recvBuffer{new char[kBufferSize]};
  uint32_t m_iRecvCapacity = kBufferSize;
  uint32_t m_iRecvPos = 0;
  uint32_t m_iRecvCount = 0;
  ZYRSocketTimeout m_watcher;
};

// The registered socket of an ID, or null, with no message.
ZYRSocket* GetSocketPtr(uint32_t id);

}  // namespace zyr
