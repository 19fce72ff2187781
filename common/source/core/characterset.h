// A set of characters given as a text, for the string operations that split, trim and strip.
#pragma once

#include <cstdint>
#include <vector>

namespace zyr {

class CharacterSet {
 public:
  // The characters of the text, converted from Windows-1252 when it is not UTF-8; null is the
  // empty set. Malformed characters are left out, so they never match.
  explicit CharacterSet(const char* text);
  // One code point; 0 and values above 0x10FFFF give the empty set.
  explicit CharacterSet(uint32_t codePoint);

  bool Contains(uint32_t codePoint) const {
    if (codePoint < 128) return m_ascii[codePoint];
    for (uint32_t member : m_others)
      if (member == codePoint) return true;
    return false;
  }

 private:
  void Add(uint32_t codePoint);

  bool m_ascii[128] = {};
  std::vector<uint32_t> m_others;
};

}  // namespace zyr
