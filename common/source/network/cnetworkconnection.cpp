/*
 * Buffers outgoing bytes and times the arrival of a peer's unfinished message. The Send calls only
 * append to the queue; Pump hands it to the socket, so nothing leaves until it runs. Its time must
 * come from the same clock as NetworkSeconds, which sets the first progress time. A breached bound
 * ends in Drop, after which HasEnded stops further queueing.
 */
#include "network/cnetworkconnection.h"

#include <cstring>

#include "core/zyrstring.h"
#include "network/netclock.h"
#include "network/zyrsocket.h"
#include "zyr.h"

namespace zyr {

cNetworkConnection::cNetworkConnection(ZYRSocket* socket) : m_pSocket(socket), m_fLastProgress(NetworkSeconds()) {}

cNetworkConnection::~cNetworkConnection() { delete m_pSocket; }

bool cNetworkConnection::HasEnded() const { return m_pSocket->HasEnded(); }
const char* cNetworkConnection::GetRemoteIP() const { return m_pSocket->GetRemoteIP(); }
void cNetworkConnection::Close() { m_pSocket->Close(); }
void cNetworkConnection::ForceClose() { m_pSocket->ForceClose(); }

void cNetworkConnection::Queue(const void* bytes, uint32_t count) {
  m_iQueued += count;
  if (HasEnded()) return;
  // Bytes already handed on do not count, and a total of exactly kMaxQueued still fits.
  if (Waiting() + count > kMaxQueued) return Drop("it stopped taking what was sent to it");
  const char* from = static_cast<const char*>(bytes);
  m_queue.insert(m_queue.end(), from, from + count);
}

void cNetworkConnection::SendString(const char* text) {
  const uint32_t length = uint32_t(std::strlen(text));
  SendUInt(length);
  SendData(text, length);
}

void cNetworkConnection::Pump(float now) {
  while (m_iSent < m_queue.size() && !HasEnded()) {
    const int32_t taken = m_pSocket->TrySend(m_queue.data() + m_iSent, m_queue.size() - m_iSent);
    if (taken <= 0) break;
    m_iSent += size_t(taken);
    m_fLastProgress = now;
  }
  if (HasEnded()) return Release();
  const size_t waiting = Waiting();
  // The time is set once, when the queue first reaches half the cap, and then left alone so that
  // Holds can measure how long it lasts.
  if (waiting < kMaxQueued / 2) m_fFullSince = -1;
  else if (m_fFullSince < 0) m_fFullSince = now;
  if (waiting == 0) {
    // The memory stays for the next tick's traffic, never for a burst's.
    if (m_queue.capacity() > kKeptQueue) Release();
    m_queue.clear();
    m_iSent = 0;
    m_fLastProgress = now;
    return;
  }
  if (now - m_fLastProgress > kSendStall) return Drop("it stopped taking what was sent to it");
  // The sent front goes once it outweighs what waits, so each byte moves only a few times.
  if (m_iSent >= waiting) {
    m_queue.erase(m_queue.begin(), m_queue.begin() + ptrdiff_t(m_iSent));
    m_iSent = 0;
  }
}

void cNetworkConnection::MessageWaits(float now) {
  const uint32_t bytes = m_pSocket->GetBufferedCount();
  if (m_fWindowStart < 0) {
    m_fLastArrival = m_fWindowStart = now;
    m_iPartBytes = m_iWindowBytes = bytes;
    return;
  }
  if (bytes > m_iPartBytes) {
    m_iPartBytes = bytes;
    m_fLastArrival = now;
  }
  const bool stalled = now - m_fLastArrival > kReceiveStall;
  if (!stalled && now - m_fWindowStart < kRateWindow) return;
  // The rate uses the time really elapsed: after 10 seconds 10240 new bytes are needed, after 12
  // seconds 12288.
  if (stalled || float(bytes - m_iWindowBytes) < kMinReceiveRate * (now - m_fWindowStart))
    return Drop("the rest of its message did not arrive in time");
  m_fWindowStart = now;
  m_iWindowBytes = bytes;
}

void cNetworkConnection::Drop(const char* reason) {
  ZYRString message;
  message.Format("Closed the network connection to %s, %s", GetRemoteIP(), reason);
  Warning(message.GetStr());
  ForceClose();
  Release();
}

// With marks at 100 and 250 and 400 bytes queued, one answer confirms 100 and leaves 300
// unconfirmed.
void cNetworkConnection::Answered() {
  if (m_marks.empty()) return;
  m_iConfirmed = m_marks.front();
  m_marks.erase(m_marks.begin());
}

void cNetworkConnection::Release() {
  // The swap gives the memory back, whereas clear would keep the capacity.
  std::vector<char>().swap(m_queue);
  m_iSent = 0;
}

}  // namespace zyr
