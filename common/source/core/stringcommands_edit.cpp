// Text commands that return an edited copy: substrings, case, replacing, stripping, trimming.
#include "core/stringcommands.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {

char* Left(const char* text, uint32_t count) {
  ZYRString source(text);
  ZYRString part;
  // A count that reaches the end is passed as -1, as Right does for the rest of the text, so a
  // huge unsigned count is never turned into an arbitrary negative int. Count 0 leaves part empty.
  if (count) source.SubString(part, 0, count >= source.GetLength() ? -1 : int(count));
  return NewString(part);
}

char* Right(const char* text, uint32_t count) {
  ZYRString source(text);
  ZYRString part;
  const uint32_t length = source.GetLength();
  // The test against length keeps the subtraction from wrapping. With 10 characters and count 3
  // the part starts at index 7.
  source.SubString(part, int(count >= length ? 0 : length - count), -1);
  return NewString(part);
}

char* Mid(const char* text, int position, int length) {
  ZYRString part;
  // Positions are 1-based here and 0-based in SubString. A bad position reports an error but still
  // returns a new empty text for the caller to free.
  if (position < 1) {
    Error("Invalid position passed to Mid(), must be greater then 0.");
  } else {
    ZYRString(text).SubString(part, position - 1, length);
  }
  return NewString(part);
}

char* Lower(const char* text) {
  ZYRString result(text);
  result.Lower();
  return NewString(result);
}

char* Upper(const char* text) {
  ZYRString result(text);
  result.Upper();
  return NewString(result);
}

char* ReplaceString(const char* text, const char* find, const char* replacement, int maximum) {
  ZYRString result(text);
  result.ReplaceStr(find, replacement, maximum);
  return NewString(result);
}

char* StripString(const char* text, const char* characters) {
  ZYRString result(text);
  result.Strip(characters);
  return NewString(result);
}

char* TrimString(const char* text, const char* characters) {
  ZYRString result(text);
  result.Trim(characters);
  return NewString(result);
}

char* TruncateString(const char* text, const char* character) {
  ZYRString result(text);
  uint32_t used = 0;
  // Only the first character of the argument counts; a null argument leaves the text whole.
  if (character) result.TruncAtLast(ZYRString::DecodeUTF8Char(character, used));
  return NewString(result);
}

}  // namespace zyr
