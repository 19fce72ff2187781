// cNetworkConnection: one end of a multiplayer connection, a host's to a client or a client's to
// its host. Reads go straight to the socket; what is written waits in the connection's own queue,
// which the network thread hands to the system without waiting. A peer that stops reading so
// holds neither the network thread nor the game: it is dropped once the system has taken nothing
// of the queue for kSendStall seconds, or once more than kMaxQueued bytes would wait for it. User
// messages join the queue only while it holds under half of that; beyond, they wait in the
// network's outgoing queue, so that a burst or a busy host delays the peers rather than dropping
// one that takes what it is sent. A peer behind for kHoldWait seconds is sent them all the same,
// and the cap ends it.
// A peer that stops in the middle of a message is dropped once no byte of it has come for
// kReceiveStall seconds, or once it sends fewer than kMinReceiveRate bytes a second over
// kRateWindow seconds: a busy machine or a lossy link stalls an honest peer for seconds, while a
// peer that drips a message keeps its bytes coming and never completes it.
#pragma once

#include <cstdint>
#include <vector>

namespace zyr {

class ZYRSocket;

class cNetworkConnection {
 public:
  static constexpr float kSendStall = 5.0f;
  static constexpr uint32_t kMaxQueued = 16u << 20;
  static constexpr float kHoldWait = 1.0f;
  static constexpr float kReceiveStall = 5.0f;
  static constexpr float kRateWindow = 10.0f;
  static constexpr float kMinReceiveRate = 1024.0f;
  // A drained queue keeps at most this much memory for the next tick's traffic.
  static constexpr size_t kKeptQueue = 1u << 16;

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
  // Ends the connection with the report "Closed the network connection to <address>, <reason>";
  // the queue's memory goes.
  void Drop(const char* reason);

  // Values in the socket's stream form; dropped once the connection has ended.
  void SendUInt(uint32_t value) { Queue(&value, 4); }
  void SendInt(int32_t value) { Queue(&value, 4); }
  void SendFloat(float value) { Queue(&value, 4); }
  void SendString(const char* text);
  void SendData(const void* data, uint32_t count) { Queue(data, count); }

  // Hands the system what it takes of the queue without waiting; past either bound the
  // connection ends with a report. Once the connection has ended, the queue's memory goes.
  void Pump(float now);
  // The bytes queued that the system has not yet taken.
  size_t Waiting() const { return m_queue.size() - m_iSent; }
  // Whether a game's message waits in the game's queue for a later tick.
  bool Holds(float now) const {
    return !HasEnded() && Waiting() >= kMaxQueued / 2 && (m_fFullSince < 0 || now - m_fFullSince <= kHoldWait);
  }

  // What the peer surely has: it answers some messages (a ping, a keep-alive) in order, once it
  // has read all that came before them. Mark follows such a message; Answered takes the oldest
  // mark as confirmed.
  void Mark() { m_marks.push_back(m_iQueued); }
  void Answered();
  bool Unanswered() const { return !m_marks.empty(); }
  // The bytes sent after the last confirmed mark.
  uint64_t Unconfirmed() const { return m_iQueued - m_iConfirmed; }

  // The network's reads, which take only whole messages: the front message is whole, or it has
  // begun to arrive and is not yet whole. Past a receive bound the connection ends with a report.
  void MessageWhole() { m_fWindowStart = -1; }
  void MessageWaits(float now);

 private:
  void Queue(const void* bytes, uint32_t count);
  void Release();

  ZYRSocket* m_pSocket;
  std::vector<char> m_queue;
  size_t m_iSent = 0;     // the queue's front, already handed on
  uint64_t m_iQueued = 0;  // every byte ever sent, counted where the stream would hold it
  uint64_t m_iConfirmed = 0;
  std::vector<uint64_t> m_marks;
  float m_fLastProgress;  // when the queue last emptied or the system last took some of it
  float m_fFullSince = -1;  // since when the queue has held half the cap or more, at the pumps
  // The message that waits: when its bytes last grew and to how many, and the start of the rate
  // window with the bytes then (negative when no message waits).
  float m_fLastArrival = 0;
  uint32_t m_iPartBytes = 0;
  float m_fWindowStart = -1;
  uint32_t m_iWindowBytes = 0;
};

}  // namespace zyr
