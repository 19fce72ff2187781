#include "network/cnetworkframing.h"

#include <cstring>

#include "network/cnetwork.h"
#include "network/cnetworkmessage.h"

namespace zyr {
namespace {

// Walks a message's fields over the received bytes without reading them.
class Frame {
 public:
  Frame(const char* bytes, uint32_t count) : m_pBytes(bytes), m_iCount(count) {}

  // False once a field lies past the received bytes.
  bool UInt(uint32_t& value) {
    if (!Skip(4)) return false;
    std::memcpy(&value, m_pBytes + m_iPos - 4, 4);
    return true;
  }
  bool Skip(uint64_t bytes) {
    if (m_iPos + bytes > m_iCount) return false;
    m_iPos += bytes;
    return true;
  }
  // A string of at most limit bytes; broken is set for a longer one.
  bool String(uint32_t limit) {
    uint32_t length;
    if (!UInt(length)) return false;
    if (length > limit) return Break();
    return Skip(length);
  }
  // A count of at most limit; broken is set for a larger one.
  bool Count(uint32_t& count, uint32_t limit) {
    if (!UInt(count)) return false;
    return count <= limit || Break();
  }
  // Variables with their names: name, mode, type, value.
  bool Variables() {
    uint32_t count;
    if (!Count(count, cNetwork::kMaxVariables)) return false;
    for (uint32_t i = 0; i < count; ++i)
      if (!String(cNetwork::kMaxNameBytes) || !Skip(12)) return false;
    return true;
  }
  // Entries of a fixed size after their count.
  bool Entries(uint32_t limit, uint32_t size) {
    uint32_t count;
    return Count(count, limit) && Skip(uint64_t(count) * size);
  }
  bool UserBytes() {
    uint32_t size;
    return Count(size, cNetworkPacket::kCapacity) && Skip(size);
  }
  int64_t Result(bool whole) const {
    if (m_bBroken) return kFrameBroken;
    return whole ? int64_t(m_iPos) : kFrameIncomplete;
  }

 private:
  bool Break() {
    m_bBroken = true;
    return false;
  }

  const char* m_pBytes;
  uint64_t m_iCount;
  uint64_t m_iPos = 0;
  bool m_bBroken = false;
};

}  // namespace

int64_t FrameToHost(const char* bytes, uint32_t count) {
  Frame frame(bytes, count);
  uint32_t code;
  if (!frame.UInt(code)) return kFrameIncomplete;
  bool whole = true;
  if (code == 2) whole = frame.Variables();
  else if (code == 3) whole = frame.Entries(cNetwork::kMaxVariables, 8);
  else if (code == 5) whole = frame.Skip(8) && frame.UserBytes();
  return frame.Result(whole);
}

int64_t FrameToClient(const char* bytes, uint32_t count) {
  Frame frame(bytes, count);
  uint32_t code;
  if (!frame.UInt(code)) return kFrameIncomplete;
  bool whole = true;
  if (code == 0) whole = frame.Entries(cNetwork::kMaxClientsListed, 8);
  else if (code == 1) whole = frame.Skip(4) && frame.String(cNetwork::kMaxNameBytes);
  else if (code == 2) whole = frame.Skip(4) && frame.Variables();
  else if (code == 3) whole = frame.Skip(4) && frame.Entries(cNetwork::kMaxVariables, 8);
  else if (code == 4) whole = frame.Skip(4);
  else if (code == 5) whole = frame.Skip(4) && frame.UserBytes();
  return frame.Result(whole);
}

int64_t FrameClientName(const char* bytes, uint32_t count) {
  Frame frame(bytes, count);
  return frame.Result(frame.String(cNetwork::kMaxNameBytes));
}

}  // namespace zyr
