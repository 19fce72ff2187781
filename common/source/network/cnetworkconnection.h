// cNetworkConnection: one end of a multiplayer connection, a host's to a client or a client's to
// its host. Reads go straight to the socket; what is written waits in the connection's own queue,
// which the network thread hands to the system without waiting. A peer that stops reading so
// holds neither the network thread nor the game: it is dropped once the system has taken nothing
// of the queue for kSendStall seconds, or once more than kMaxQueued bytes wait for it.
#pragma once

#include <cstdint>
#include <vector>

namespace zyr {

class ZYRSocket;

class cNetworkConnection {
 public:
  static constexpr float kSendStall = 5.0f;
  static constexpr uint32_t kMaxQueued = 16u << 20;

  // Takes the socket, which it deletes.
  explicit cNetworkConnection(ZYRSocket* socket);
  ~cNetworkConnection();
  cNetworkConnection(const cNetworkConnection&) = delete;
  cNetworkConnection& operator=(const cNetworkConnection&) = delete;

  ZYRSocket* Socket() const { return m_pSocket; }
  bool HasEnded() const;
  const char* GetRemoteIP() const;
  void Close();
  void ForceClose();

  // Values in the socket's stream form; dropped once the connection has ended.
  void SendUInt(uint32_t value) { Queue(&value, 4); }
  void SendInt(int32_t value) { Queue(&value, 4); }
  void SendFloat(float value) { Queue(&value, 4); }
  void SendString(const char* text);
  void SendData(const void* data, uint32_t count) { Queue(data, count); }

  // Hands the system what it takes of the queue without waiting; past either bound the
  // connection ends with a report.
  void Pump(float now);

 private:
  void Queue(const void* bytes, uint32_t count);

  ZYRSocket* m_pSocket;
  std::vector<char> m_queue;
  size_t m_iSent = 0;  // the queue's front, already handed on
  float m_fLastProgress;  // when the queue last emptied or the system last took some of it
};

}  // namespace zyr
