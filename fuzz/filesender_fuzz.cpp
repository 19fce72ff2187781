// The file sender reading what a receiver asks for: it offers two files of the write folder, then
// reads the count of files wanted and their indices from the input (the receiver's stream), and
// sends those files.
#include <cstdint>

#include "fuzz_engine.h"
#include "fuzz_socketpair.h"
#include "network/cfilesender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool written = [] {
    zyrfuzz::Engine();
    zyrfuzz::WriteInput("a.txt", reinterpret_cast<const uint8_t*>("first"), 5);
    zyrfuzz::WriteInput("b.bin", reinterpret_cast<const uint8_t*>("\x01\x02\x03"), 3);
    return true;
  }();
  (void)written;
  if (size > 65536) return 0;
  zyrfuzz::SocketPair pair;
  pair.Feed(data, size);
  zyr::cFileSender sender(2);
  sender.AddFile("a.txt");
  sender.AddFile("b.bin");
  sender.SetReceiver(pair.engine, true);
  sender.Start();
  sender.Join();
  sender.GetProgress();
  return 0;
}
