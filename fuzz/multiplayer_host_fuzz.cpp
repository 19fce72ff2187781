// A multiplayer host reading what one client sends: the receive step, then the send and
// disconnect steps that relay what it took in. The input is the client's byte stream after
// its name.
#include "fuzz_engine.h"
#include "fuzz_socketpair.h"
#include "network/cnetwork.h"
#include "network/cnetworkconnection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  if (size > 65536) return 0;
  zyrfuzz::SocketPair pair;
  zyr::cNetwork network;
  network.PrepareRecords(true, "host");
  network.SetLocalInt("lives", 3, 0);
  network.AdoptClientConnection(new zyr::cNetworkConnection(pair.engine), "fuzz");
  pair.Feed(data, size);
  for (int step = 0; step < 1000 && !pair.engine->HasEnded(); ++step) network.CheckMessagesServer();
  network.SendChangesServer();
  network.CheckDisconnects();
  while (zyr::cNetworkMessage* message = network.GetMessage()) delete message;
  return 0;
}
