// Text commands: case-insensitive comparison, search and tokens. Positions are 1-based, 0 for
// not found.
#include "core/stringcommands.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {

namespace {

// The first character of a raw text: 0 when it is empty, -1 when it is malformed.
int FirstChar(const char* text) {
  // The decoder insists on reporting a byte count, which is of no use here.
  uint32_t used = 0;
  return int(ZYRString::DecodeUTF8Char(text, used));
}

}  // namespace

// Returns 1 for equal and 0 for different, the reverse of strcmp's convention.
int CompareString(const char* a, const char* b) { return ZYRString(a).CompareCaseTo(b) == 0; }

int CompareString(const char* a, const char* b, int ignoreCase, int maxChars) {
  const ZYRString text(a);
  // A negative limit compares the whole texts, and has to be caught before the cast below would
  // make it a huge count.
  if (maxChars < 0) return (ignoreCase ? text.CompareCaseTo(b) : text.CompareTo(b)) == 0;
  return (ignoreCase ? text.CompareCaseToN(b, maxChars) : text.CompareToN(b, uint32_t(maxChars))) ==
         0;
}

int FindString(const char* text, const char* find) { return FindString(text, find, 1, 1); }

int FindString(const char* text, const char* find, int ignoreCase, int start) {
  // Start goes from 1-based to 0-based, and the result back again: start 3 searches from index 2,
  // and a hit at index 4 returns 5. A miss of -1 becomes 0. Any start below 1 searches from the
  // beginning.
  return ZYRString(text).FindStr(find, ignoreCase, start > 1 ? start - 1 : 0) + 1;
}

int FindStringCount(const char* text, const char* find) {
  return FindStringCount(text, find, 1, 1);
}

int FindStringCount(const char* text, const char* find, int ignoreCase, int start) {
  // Start is converted as in FindString, but the result is a count and so gets no + 1.
  return int(ZYRString(text).CountStr(find, ignoreCase, start > 1 ? start - 1 : 0));
}

int FindStringReverse(const char* text, const char* find) {
  return FindStringReverse(text, find, 1, 0);
}

int FindStringReverse(const char* text, const char* find, int ignoreCase, int start) {
  // Start 0 or less passes -1, the value that the short form above uses; start 5 passes index 4.
  return ZYRString(text).RevFindStr(find, ignoreCase, start > 0 ? start - 1 : -1) + 1;
}

int CountStringTokens(const char* text, const char* delimiters) {
  return int(ZYRString(text).CountTokens(delimiters));
}

int CountStringTokens2(const char* text, const char* delimiter) {
  if (!delimiter) return 0;
  // Only the first character of the delimiter splits the text, so ",;" splits at commas alone.
  return int(ZYRString(text).CountTokensByChar(FirstChar(delimiter)));
}

char* GetStringToken(const char* text, const char* delimiters, int token) {
  return ZYRString(text).GetTokenCopy(delimiters, token);
}

char* GetStringToken2(const char* text, const char* delimiter, int token) {
  ZYRString found;
  // A null delimiter skips the search and returns a new empty text.
  if (delimiter) ZYRString(text).GetTokenByChar(FirstChar(delimiter), token, found);
  return NewString(found);
}

}  // namespace zyr
