// The ad server's reply to a banner request, on any text.
#include "fuzz_engine.h"
#include "network/advertreply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  zyr::AdvertReply reply;
  if (!zyr::ParseAdvertReply(zyrfuzz::InputText(data, size).c_str(), reply)) {
    zyr::ZYRString host, path;
    zyr::SplitImageURL(reply.imageURL, host, path);
  }
  return 0;
}
