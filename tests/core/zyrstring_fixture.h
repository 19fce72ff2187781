// What the string tests share: strings made from text and the bytes they hold.
#pragma once

#include <string>

#include "core/zyrstring.h"

namespace stringtest {

// A string holding the text.
inline zyr::ZYRString Make(const char* text) {
  zyr::ZYRString s;
  s.SetStr(text);
  return s;
}

// The bytes the string holds, without the terminator.
inline std::string Bytes(const zyr::ZYRString& s) { return std::string(s.GetStr(), s.GetNumBytes()); }

}  // namespace stringtest
