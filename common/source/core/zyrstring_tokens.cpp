// ZYRString tokens: counting, picking and splitting at delimiter characters.
#include "core/zyrstring.h"

#include <algorithm>
#include <cstdint>

#include "core/characterset.h"
#include "core/newstring.h"

namespace zyr {

// Finds the token that begins the search at byte position and moves position past it; a
// position beyond the byte length means that no token is left. Without keepEmpty delimiters
// before a token are skipped; with it every delimiter ends a token, the last one included.
bool ZYRString::NextToken(const CharacterSet& delimiters, bool keepEmpty, uint32_t& position,
                          uint32_t& offset, uint32_t& numBytes) const {
  if (position > m_iNumBytes) return false;
  bool inToken = keepEmpty;
  bool ended = false;
  offset = position;
  ForEachChar(position, [&](uint32_t at, uint32_t length, uint32_t code) {
    const bool delimiter = delimiters.Contains(code);
    if (!inToken) {
      inToken = !delimiter;
      offset = at;
    } else if (delimiter) {
      numBytes = at - offset;
      // With "a,,b" split at a comma, skipping leaves position on the comma at 1, and the next
      // call passes both commas to find b at 3. Keeping empties steps over the comma, so the next
      // call starts at 2 and returns the empty token between the two.
      position = keepEmpty ? at + length : at;
      ended = true;
    }
    return !ended;
  });
  if (!ended) {
    numBytes = m_iNumBytes - offset;
    // Position equal to the length is still a valid start: after "a," a keepEmpty search has one
    // empty token left there. Only length + 1 marks the end.
    position = m_iNumBytes + 1;
  }
  return inToken;
}

// Walks from the first token on each call, so the cost grows with the token number. Tokens count
// from 1, and a lower number is taken as 1. On failure the outputs hold leftovers of the walk.
bool ZYRString::FindToken(const CharacterSet& delimiters, bool keepEmpty, int token,
                          uint32_t& offset, uint32_t& numBytes) const {
  uint32_t position = 0;
  for (int number = std::max(token, 1);
       NextToken(delimiters, keepEmpty, position, offset, numBytes);)
    if (--number == 0) return true;
  return false;
}

void ZYRString::CopyTo(ZYRString& out, uint32_t offset, uint32_t numBytes) const {
  // An empty range never reads m_pData, so the offset does not matter then.
  if (numBytes == 0) {
    out.SetStr("");
  } else {
    out.SetStrN(m_pData + offset, numBytes);
  }
}

uint32_t ZYRString::CountTokens(const char* delimiters) const {
  if (m_iNumChars == 0) return 0;
  const CharacterSet set(delimiters);
  uint32_t count = 0;
  uint32_t position = 0;
  for (uint32_t offset, numBytes; NextToken(set, false, position, offset, numBytes);) ++count;
  return count;
}

// Empty tokens count here, so n delimiters make n + 1 tokens: "a,,b" gives 3. SplitTokensByChar
// sizes its array by this, so it must agree with a keepEmpty walk of NextToken.
uint32_t ZYRString::CountTokensByChar(int delimiter) const {
  if (m_iNumChars == 0) return 0;
  return delimiter <= 0 ? 1 : 1 + CountChars(uint32_t(delimiter));
}

// Null or empty delimiters select the whole string, whatever the token number. A missing token
// returns 0 and leaves out as it was.
uint32_t ZYRString::GetToken(const char* delimiters, int token, ZYRString& out) const {
  if (m_iNumChars == 0) return 0;
  uint32_t offset = 0;
  uint32_t numBytes = m_iNumBytes;
  if (delimiters && delimiters[0] &&
      !FindToken(CharacterSet(delimiters), false, token, offset, numBytes))
    return 0;
  CopyTo(out, offset, numBytes);
  return out.GetNumBytes();
}

uint32_t ZYRString::GetTokenByChar(int delimiter, int token, ZYRString& out) const {
  if (m_iNumChars == 0) return 0;
  uint32_t offset = 0;
  uint32_t numBytes = m_iNumBytes;
  // Unlike in GetToken, a missing token empties out.
  if (delimiter > 0 && !FindToken(CharacterSet(uint32_t(delimiter)), true, token, offset, numBytes))
    numBytes = 0;
  CopyTo(out, offset, numBytes);
  return out.GetNumBytes();
}

char* ZYRString::GetTokenCopy(const char* delimiters, int token) const {
  ZYRString found;
  GetToken(delimiters, token, found);
  return NewString(found.GetStr(), found.GetNumBytes());
}

// The caller owns the array and releases it with delete[]; it is null when 0 is returned.
uint32_t ZYRString::SplitTokensByChar(int delimiter, ZYRString*& tokens) const {
  tokens = nullptr;
  const uint32_t count = CountTokensByChar(delimiter);
  if (count == 0) return 0;
  tokens = new ZYRString[count];
  // This also takes the delimiters of 0 or less, which must not reach the unsigned conversion
  // below.
  if (count == 1) {
    tokens[0].SetStr(*this);
    return 1;
  }
  const CharacterSet set{uint32_t(delimiter)};
  uint32_t position = 0;
  for (uint32_t i = 0, offset, numBytes; NextToken(set, true, position, offset, numBytes); ++i)
    if (numBytes) CopyTo(tokens[i], offset, numBytes);
  return count;
}

}  // namespace zyr
