// A multiplayer client reading what its host sends: the handshake's list, then the receive
// step until the connection ends. The input is the host's byte stream.
#include "fuzz_engine.h"
#include "fuzz_socketpair.h"
#include "network/cnetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  if (size > 65536) return 0;
  zyrfuzz::SocketPair pair;
  zyr::cNetwork network;
  network.PrepareRecords(false, "fuzz");
  network.SetLocalFloat("own", 1.0f, 0);
  network.AdoptServerConnection(pair.engine);
  pair.Feed(data, size);
  network.HandshakeClient();
  for (int step = 0; step < 1000 && !pair.engine->HasEnded(); ++step) network.CheckMessagesClient();
  while (zyr::cNetworkMessage* message = network.GetMessage()) delete message;
  return 0;
}
