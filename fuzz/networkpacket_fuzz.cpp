// The packet readers on any received bytes: the input is the datagram, its first byte picks
// each read in turn.
#include <algorithm>
#include <cstring>

#include "fuzz_engine.h"
#include "network/cnetworkmessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  if (size == 0) return 0;
  zyr::cNetworkPacket packet;
  const size_t body = std::min(size - 1, size_t(zyr::cNetworkPacket::kCapacity));
  std::memcpy(packet.GetRaw(), data + 1, body);
  packet.SetReceived(uint32_t(body));
  zyr::ZYRString text;
  char bytes[64];
  for (uint32_t step = 0; step < 64 && packet.GetPos() < zyr::cNetworkPacket::kCapacity; ++step) {
    switch ((data[0] >> (step % 4 * 2)) & 3) {
      case 0: packet.GetString(text); break;
      case 1: packet.GetInt(); break;
      case 2: packet.GetData(bytes, uint32_t(step * 7 % sizeof bytes)); break;
      default: packet.GetByte(); packet.GetFloat(); break;
    }
  }
  zyr::cNetworkPacket copy;
  copy.Copy(packet);
  copy.GetString(text);
  return 0;
}
