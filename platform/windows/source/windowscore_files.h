// Path text between the engine (UTF-8) and the Windows calls (WCHAR), for the platform side.
#pragma once

#include <string>

#include "zyrstring.h"

namespace zyr {

std::wstring WidePath(const char* path);
void AppendUTF8(ZYRString& out, const wchar_t* text);

}  // namespace zyr
