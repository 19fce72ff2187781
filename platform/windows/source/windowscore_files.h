// Path text between the engine (UTF-8) and the Windows calls (WCHAR), for the platform side.
#pragma once

#include <string>

#include "core/zyrstring.h"

namespace zyr {

std::wstring WidePath(const char* path);
void AppendUTF8(ZYRString& out, const wchar_t* text);
// Reports an error whose format takes the path as its one argument.
void ReportPath(const char* format, const char* path);

}  // namespace zyr
