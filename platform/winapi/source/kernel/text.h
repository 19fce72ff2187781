// UTF-8 and WCHAR (UTF-32) text inside the layer.
#pragma once

#include <string>

#include <winapi/winapi_types.h>

namespace winapi {

// Invalid input becomes U+FFFD, so any text converts.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(LPCWSTR text);

}  // namespace winapi
