// The file receiver reading what a sender sends: the offer, then the files it asked for. The
// input is the sender's byte stream; files land in the fuzz write folder.
#include "fuzz_engine.h"
#include "fuzz_socketpair.h"
#include "network/cfilereceiver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  if (size > 65536) return 0;
  zyrfuzz::SocketPair pair;
  pair.Feed(data, size);
  zyr::cFileReceiver receiver;
  receiver.Receive(pair.engine);
  delete pair.engine;
  return 0;
}
