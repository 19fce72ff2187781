// URL escaping of texts for query strings and post data, and the device-address commands.
#include <cstring>

#include "core/newstring.h"
#include "core/zyrstring.h"
#include "network/netaddress.h"
#include "zyr.h"

namespace zyr {
namespace {

// Covers tab, line feed, carriage return, space and ASCII punctuation, so '-', '.', '_' and '~'
// are escaped too. Letters, digits and codes above 126 are not.
bool IsEscaped(uint32_t code) {
  return code == 9 || code == 10 || code == 13 || (code >= 32 && code <= 47) || (code >= 58 && code <= 64) ||
         (code >= 91 && code <= 96) || (code >= 123 && code <= 126);
}

// The character of "%" X Y, or -1 when the escape is not one that decodes.
int DecodeEscape(char x, char y) {
  // Accepts the three control characters IsEscaped names and the codes from 32 to 126, with
  // upper-case hex digits only: 2F gives 2 * 16 + 15 = 47, while 2f gives -1.
  if (x == '0') return y == '9' ? 9 : y == 'A' ? 10 : y == 'D' ? 13 : -1;
  if (x < '2' || x > '7') return -1;
  int low;
  if (y >= '0' && y <= '9')
    low = y - '0';
  else if (y >= 'A' && y <= 'F')
    low = y - 'A' + 10;
  else
    return -1;
  const int code = (x - '0') * 16 + low;
  return code == 127 ? -1 : code;
}

}  // namespace

void HTTPEncode(const char* text, ZYRString& out) {
  out.ClearTemp();
  if (!text) return;
  static constexpr char kHex[] = "0123456789ABCDEF";
  while (*text) {
    uint32_t used;
    const uint32_t code = ZYRString::DecodeUTF8Char(text, used);
    text += used;
    if (code == ZYRString::kMalformed) continue;
    if (IsEscaped(code)) {
      // Escaped codes are at most 126, so two digits suffice: '?' is 63, giving 3 and 15, hence
      // %3F.
      const char escape[4] = {'%', kHex[code >> 4], kHex[code & 15], 0};
      out.AppendAscii(escape);
    } else {
      out.AppendUnicode(code);
    }
  }
}

char* HTTPEncode(const char* text) {
  ZYRString out;
  HTTPEncode(text, out);
  return NewString(out.GetStr());
}

void HTTPDecode(const char* text, ZYRString& out) {
  out.ClearTemp();
  if (!text) return;
  const size_t n = std::strlen(text);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t byte = uint8_t(text[i]);
    // An escape needs two characters after the sign; a % closer to the end falls through and is
    // kept as text.
    if (byte == '%' && i + 2 < n) {
      const int code = DecodeEscape(text[i + 1], text[i + 2]);
      if (code >= 0) out.AppendAscii(uint32_t(code));
      // Skips both digits even when the escape did not decode, so %zz disappears from the output.
      i += 2;
    } else if (byte >= 1 && byte <= 127) {
      out.AppendAscii(uint32_t(byte));
    }
  }
}

char* HTTPDecode(const char* text) {
  ZYRString out;
  HTTPDecode(text, out);
  return NewString(out.GetStr());
}

char* GetDeviceIP() {
  ZYRString address;
  return NewString(LookupDeviceIP(address) ? address.GetStr() : "");
}

char* GetDeviceIPv6() {
  ZYRString address;
  return NewString(LookupDeviceIPv6(address) ? address.GetStr() : "");
}

}  // namespace zyr
