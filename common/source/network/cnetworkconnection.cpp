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
  if (HasEnded()) return;
  const char* from = static_cast<const char*>(bytes);
  m_queue.insert(m_queue.end(), from, from + count);
}

void cNetworkConnection::SendString(const char* text) {
  const uint32_t length = uint32_t(std::strlen(text));
  SendUInt(length);
  SendData(text, length);
}

void cNetworkConnection::Pump(float now) {
  while (m_iSent < m_queue.size()) {
    const int32_t taken = m_pSocket->TrySend(m_queue.data() + m_iSent, m_queue.size() - m_iSent);
    if (taken <= 0) break;
    m_iSent += size_t(taken);
    m_fLastProgress = now;
  }
  const size_t waiting = m_queue.size() - m_iSent;
  if (waiting == 0 || HasEnded()) {
    m_queue.clear();
    m_iSent = 0;
    m_fLastProgress = now;
    return;
  }
  if (now - m_fLastProgress > kSendStall || waiting > kMaxQueued) {
    ZYRString message;
    message.Format("Closed the network connection to %s, it stopped taking what was sent to it", GetRemoteIP());
    Warning(message.GetStr());
    ForceClose();
    return;
  }
  // The sent front goes once it outweighs what waits, so each byte moves only a few times.
  if (m_iSent >= waiting) {
    m_queue.erase(m_queue.begin(), m_queue.begin() + ptrdiff_t(m_iSent));
    m_iSent = 0;
  }
}

}  // namespace zyr
