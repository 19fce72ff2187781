/*
 * Builds a hash table of a JSON object's members keyed by case-folded name. Building and finding
 * go through the same folding, which is what makes their keys comparable.
 */
#include "skeleton2d/nameindex2d.h"

#include "files/json.h"

namespace zyr {

namespace {

// The name's full case folding; false for a name with a malformed character, which equals no
// name at all.
bool FoldName(const ZYRString& name, std::u32string& folded) {
  folded.clear();
  const char* text = name.GetStr();
  for (uint32_t i = 0; i < name.GetNumBytes();) {
    const uint8_t byte = uint8_t(text[i]);
    if (byte < 0x80) {
      // ASCII needs no decoding: 'A' (65) becomes 'a' (97) by adding 32.
      folded += char32_t(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
      ++i;
      continue;
    }
    uint32_t used = 0;
    const uint32_t code = ZYRString::DecodeUTF8Char(text + i, used);
    if (code == ZYRString::kMalformed) return false;
    // Full folding can turn one character into several, as the German sharp s becomes "ss".
    uint32_t out[3];
    const int count = ZYRString::FoldCase(code, out);
    for (int c = 0; c < count; ++c) folded += char32_t(out[c]);
    i += used;
  }
  return true;
}

}  // namespace

JSONMemberIndex2D::JSONMemberIndex2D(const JSONObject* object) {
  std::u32string folded;
  // emplace leaves a key already present alone, so of members "Name" and "name" the earlier one is
  // found.
  for (uint32_t i = 0; i < object->m_iNumPairs; ++i)
    if (FoldName(object->m_pPairs[i]->m_sName, folded)) m_members.emplace(folded, object->m_pPairs[i]->m_pElement);
}

const JSONElement* JSONMemberIndex2D::Find(const ZYRString& name) const {
  std::u32string folded;
  if (!FoldName(name, folded)) return nullptr;
  const auto found = m_members.find(folded);
  return found == m_members.end() ? nullptr : found->second;
}

}  // namespace zyr
