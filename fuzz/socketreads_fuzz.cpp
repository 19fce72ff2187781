// Typed reads of a TCP socket, as the socket commands make them: the peer's stream is the input,
// and each read's kind comes from the byte before it (char, signed and unsigned integer, float,
// string, a block of bytes), until the stream ends.
#include <cstdint>

#include "core/zyrstring.h"
#include "fuzz_engine.h"
#include "fuzz_socketpair.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  if (size > 65536) return 0;
  zyrfuzz::SocketPair pair;
  pair.Feed(data, size);
  zyr::ZYRSocket& socket = *pair.engine;
  zyr::ZYRString text;
  uint8_t block[64];
  while (!socket.HasEnded()) {
    socket.GetBytesAvailable();
    switch (socket.RecvChar() % 6) {
      case 0: socket.RecvInt(); break;
      case 1: socket.RecvUInt(); break;
      case 2: socket.RecvFloat(); break;
      case 3: socket.RecvString(text); break;
      case 4: socket.RecvData(block, int32_t(socket.RecvChar() % sizeof block)); break;
      default: socket.HasBytes(1); break;
    }
  }
  delete pair.engine;
  return 0;
}
