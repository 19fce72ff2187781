/*
 * Sorts the code points of a text, or a single one, into a flag table below 128 and a list above.
 */
#include "core/characterset.h"

#include <cstdlib>

#include "core/zyrstring.h"

namespace zyr {

CharacterSet::CharacterSet(const char* text) {
  if (!text) return;
  char* converted = nullptr;
  if (!ZYRString::IsUTF8(text)) {
    uint32_t bytes = 0;
    uint32_t chars = 0;
    converted = ZYRString::ConvertToUTF8(text, ZYRString::kUnlimited, bytes, chars);
    text = converted;
  }
  for (uint32_t used = 0; *text; text += used) Add(ZYRString::DecodeUTF8Char(text, used));
  // The loop walks this buffer, so it is freed last; without a conversion it is null, which free
  // ignores.
  std::free(converted);
}

CharacterSet::CharacterSet(uint32_t codePoint) { Add(codePoint); }

void CharacterSet::Add(uint32_t codePoint) {
  if (codePoint == 0 || codePoint > 0x10FFFF) return;
  if (codePoint < 128) {
    m_ascii[codePoint] = true;
  } else {
    // Repeated characters are stored again; Contains still answers the same.
    m_others.push_back(codePoint);
  }
}

}  // namespace zyr
