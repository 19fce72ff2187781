/*
 * Converts between UTF-8 and wide text that holds one code point in each wchar_t. Widen and Narrow
 * handle whole texts on top of DecodeUtf8 and EncodeUtf8: when strict, the first invalid piece
 * fails the conversion, otherwise it becomes U+FFFD. The Windows-style calls check their
 * arguments, convert into a temporary string and let CopyOut deliver the text or its size.
 * WideFromUtf8 and Utf8FromWide use the lenient form directly.
 */
#include <cstring>
#include <string>

#include "kernel/last_error.h"
#include "kernel/text.h"

namespace winapi {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one character at text[0..bytes). A malformed sequence gives -1 and the length of its
// longest valid start (at least 1), so decoding resumes where a new character may begin.
int DecodeUtf8(const unsigned char* text, size_t bytes, char32_t& code) {
  // Needs at least one byte; Widen calls only while some are left.
  const unsigned char lead = text[0];
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  int length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0 and C1 could only start overlong forms, 80 to BF are continuation bytes, and F5 and up lie
  // beyond Unicode, so none of them can lead.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
  else return -1;
  // Narrowing the second byte is enough to keep these out: ED 9F BF is U+D7FF, while ED A0 80
  // would be the surrogate U+D800.
  if (lead == 0xE0) low = 0xA0;        // overlong
  else if (lead == 0xED) high = 0x9F;  // surrogates
  else if (lead == 0xF0) low = 0x90;   // overlong
  else if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  for (int i = 1; i < length; ++i) {
    const bool inRange = size_t(i) < bytes && (i == 1 ? text[i] >= low && text[i] <= high
                                                      : IsContinuation(text[i]));
    // The i bytes before this one were valid. For E2 82 41 the result is -2, so one replacement
    // covers E2 82 and decoding resumes at 41.
    if (!inRange) return -i;
    // For E2 82 AC the code grows from 0x02 to 0x82 to 0x20AC.
    code = (code << 6) | (text[i] & 0x3F);
  }
  return length;
}

// Expects a code that passed IsValidCode and room for 4 bytes; returns the number written.
int EncodeUtf8(char32_t code, char* out) {
  if (code < 0x80) {
    out[0] = char(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = char(0xC0 | (code >> 6));
    out[1] = char(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = char(0xE0 | (code >> 12));
    out[1] = char(0x80 | ((code >> 6) & 0x3F));
    out[2] = char(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (code >> 18));
  out[1] = char(0x80 | ((code >> 12) & 0x3F));
  out[2] = char(0x80 | ((code >> 6) & 0x3F));
  out[3] = char(0x80 | (code & 0x3F));
  return 4;
}

bool IsValidCode(char32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

// Whole-text conversions; false when strict and the input is invalid.
bool Widen(const char* text, size_t bytes, bool strict, std::wstring& wide) {
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  for (size_t at = 0; at < bytes;) {
    char32_t code = 0;
    const int used = DecodeUtf8(in + at, bytes - at, code);
    // The part converted so far stays in wide, so a caller must discard it on failure.
    if (used < 0 && strict) return false;
    wide.push_back(used < 0 ? wchar_t(kReplacement) : wchar_t(code));
    // Moves on by at least one byte even for malformed input, so the loop ends.
    at += used < 0 ? size_t(-used) : size_t(used);
  }
  return true;
}

bool Narrow(const wchar_t* wide, size_t chars, bool strict, std::string& text) {
  char bytes[4];
  for (size_t i = 0; i < chars; ++i) {
    // A negative wchar_t becomes a huge unsigned value and fails the range check.
    char32_t code = char32_t(wide[i]);
    if (!IsValidCode(code)) {
      if (strict) return false;
      code = kReplacement;
    }
    text.append(bytes, EncodeUtf8(code, bytes));
  }
  return true;
}

bool IsUtf8CodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_UTF8; }

// Copies a converted text out, or tells its size for a zero-sized destination.
template <typename Char>
int CopyOut(const std::basic_string<Char>& converted, Char* out, int outSize) {
  // Sizes count characters of the destination type, not bytes.
  const int size = int(converted.size());
  if (outSize == 0) return size;
  // Nothing is written when the text does not fit.
  if (size > outSize) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(out, converted.data(), converted.size() * sizeof(Char));
  return size;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR wide, int wideChars) {
  if (!IsUtf8CodePage(codePage) || !text || bytes == 0 || bytes < -1 || wideChars < 0 ||
      (!wide && wideChars))
    return FailWith(ERROR_INVALID_PARAMETER);
  if (flags & ~MB_ERR_INVALID_CHARS) return FailWith(ERROR_INVALID_FLAGS);
  // A length of -1 converts the terminator too and counts it: "hi" gives 3, but 2 with an explicit
  // length of 2.
  const size_t length = bytes == -1 ? std::strlen(text) + 1 : size_t(bytes);
  std::wstring converted;
  if (!Widen(text, length, flags & MB_ERR_INVALID_CHARS, converted))
    return FailWith(ERROR_NO_UNICODE_TRANSLATION);
  return CopyOut(converted, wide, wideChars);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideChars, LPSTR text, int bytes,
                        LPCSTR defaultChar, BOOL* usedDefaultChar) {
  // The default character arguments must be null, as Windows also demands for UTF-8.
  if (!IsUtf8CodePage(codePage) || !wide || wideChars == 0 || wideChars < -1 || bytes < 0 ||
      (!text && bytes) || defaultChar || usedDefaultChar)
    return FailWith(ERROR_INVALID_PARAMETER);
  if (flags & ~WC_ERR_INVALID_CHARS) return FailWith(ERROR_INVALID_FLAGS);
  const size_t length = wideChars == -1 ? std::wcslen(wide) + 1 : size_t(wideChars);
  std::string converted;
  if (!Narrow(wide, length, flags & WC_ERR_INVALID_CHARS, converted))
    return FailWith(ERROR_NO_UNICODE_TRANSLATION);
  return CopyOut(converted, text, bytes);
}

std::wstring WideFromUtf8(const std::string& text) {
  std::wstring wide;
  Widen(text.data(), text.size(), false, wide);
  return wide;
}

std::string Utf8FromWide(LPCWSTR wide) {
  std::string text;
  // Null gives an empty string. The text ends at its first terminator, whereas WideFromUtf8 keeps
  // embedded zeros.
  if (wide) Narrow(wide, std::wcslen(wide), false, text);
  return text;
}

}  // namespace winapi
