// Text conversion between UTF-8 and WCHAR.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <winapi/winapi.h>

using namespace winapi;

namespace {

// Converts text both ways and checks the results, the error codes and the returned lengths. Widen
// and Narrow make each call twice: once without a buffer to learn the length, then again to fill a
// string of that size. Tests that depend on a buffer size or a length of -1 call the API directly.
// Narrow passes CP_ACP yet is compared with UTF-8 bytes, so it also checks that the two code pages
// agree.
std::wstring Widen(const std::string& text, DWORD flags = 0) {
  const int size = MultiByteToWideChar(CP_UTF8, flags, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(size), L'\0');
  // A size of 0 means empty or refused input; both come back as an empty string, and no second
  // call is made.
  if (size) MultiByteToWideChar(CP_UTF8, flags, text.data(), int(text.size()), wide.data(), size);
  return wide;
}

std::string Narrow(const std::wstring& wide, DWORD flags = 0) {
  const int size = WideCharToMultiByte(CP_ACP, flags, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(size_t(size), '\0');
  if (size) WideCharToMultiByte(CP_ACP, flags, wide.data(), int(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace

TEST(TextConversion, Utf8ToWideCharacters) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  };
  // A valid start that is cut short gives one U+FFFD for all its bytes: E2 82 becomes one. Bytes
  // that cannot form a character count singly, so ED A0 80 becomes three. Literals are split
  // before "a" and "b" because those letters would otherwise extend the hex escape.
  const Case cases[] = {
      {"abc", L"abc"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", L"\u00E9\u20AC\U0001F600"},
      {"a\xC3", L"a\uFFFD"},                        // cut short at the end
      {"\xE2\x82" "a", L"\uFFFDa"},                 // cut short before a new character
      {"\xC0\xAF", L"\uFFFD\uFFFD"},                // overlong
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},      // encoded surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF" "b", L"\uFFFDb"},
  };
  for (const Case& c : cases) EXPECT_EQ(Widen(c.utf8), c.wide) << c.utf8;
}

TEST(TextConversion, StrictModeRefusesInvalidText) {
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3", 2, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  // A surrogate without its partner has no UTF-8 form. The strict flag refuses it; without the
  // flag, Narrow replaces it with U+FFFD, the bytes EF BF BD.
  const wchar_t surrogate[] = {L'a', wchar_t(0xD800)};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, surrogate, 2, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(Narrow(std::wstring(surrogate, 2)), "a\xEF\xBF\xBD");
}

TEST(TextConversion, WideToUtf8) {
  EXPECT_EQ(Narrow(L"\u00E9\u20AC\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // 0x110000 is one past the last code point, so it is replaced too.
  EXPECT_EQ(Narrow(std::wstring(1, wchar_t(0x110000))), "\xEF\xBF\xBD");
}

TEST(TextConversion, TerminatedTextCountsItsTerminator) {
  wchar_t wide[8];
  // Length -1 reads up to the terminator and converts it as well: a, b and the zero make 3.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, wide, 8), 3);
  EXPECT_EQ(std::wstring(wide), L"ab");
  char text[8];
  // Two bytes for the character and one for the terminator.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u00E9", -1, text, 8, nullptr, nullptr), 3);
  EXPECT_STREQ(text, "\xC3\xA9");
}

TEST(TextConversion, RefusesBadArguments) {
  // Two elements are too few for "abc" or the three-byte euro sign, but enough for the other rows,
  // which must therefore fail for their own reason.
  wchar_t wide[2];
  char text[2];
  struct Case {
    const char* what;
    std::function<int()> call;
    DWORD error;
  };
  const Case cases[] = {
      {"too small", [&] { return MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 2); }, ERROR_INSUFFICIENT_BUFFER},
      {"code page", [&] { return MultiByteToWideChar(1252, 0, "a", 1, wide, 2); }, ERROR_INVALID_PARAMETER},
      {"null text", [&] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, 1, wide, 2); }, ERROR_INVALID_PARAMETER},
      {"no bytes", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 0, wide, 2); }, ERROR_INVALID_PARAMETER},
      {"flags", [&] { return MultiByteToWideChar(CP_UTF8, 0x1, "a", 1, wide, 2); }, ERROR_INVALID_FLAGS},
      {"too small", [&] { return WideCharToMultiByte(CP_UTF8, 0, L"\u20AC", 1, text, 2, nullptr, nullptr); },
       ERROR_INSUFFICIENT_BUFFER},
      {"default char", [&] { return WideCharToMultiByte(CP_UTF8, 0, L"a", 1, text, 2, "?", nullptr); },
       ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Neighbouring rows expect the same code, so a leftover one would hide a call that sets none.
    SetLastError(0);
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}
