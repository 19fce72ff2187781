// URL decoding and encoding, and IPv6 address text, on any text: a parsed address must print
// and parse back to itself.
#include <cstdlib>
#include <cstring>

#include "fuzz_engine.h"
#include "core/zyrstring.h"
#include "network/netaddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  const std::string text = zyrfuzz::InputText(data, size);
  zyr::ZYRString decoded, encoded;
  zyr::HTTPDecode(text.c_str(), decoded);
  zyr::HTTPEncode(text.c_str(), encoded);
  zyr::HTTPDecode(encoded.GetStr(), decoded);
  uint8_t address[16] = {};
  if (zyr::IPv6TextToAddress(text.c_str(), address)) {
    char printed[65];
    if (zyr::IPv6AddressToText(address, printed, sizeof printed)) {
      uint8_t back[16] = {};
      if (!zyr::IPv6TextToAddress(printed, back) || std::memcmp(back, address, 16) != 0) std::abort();
    }
  }
  return 0;
}
