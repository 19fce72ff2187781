// advapi32: the registry, read only, holding the one key the engine reads: the installed fonts.
#pragma once

#include "winapi_types.h"

namespace winapi {

struct RegistryKeyRecord;
using HKEY = RegistryKeyRecord*;
using REGSAM = DWORD;

extern const HKEY HKEY_LOCAL_MACHINE;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr DWORD REG_SZ = 1;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;

// Only HKEY_LOCAL_MACHINE "Software\Microsoft\Windows NT\CurrentVersion\Fonts" opens (else
// ERROR_FILE_NOT_FOUND). Its values are fontconfig's TrueType and CFF font files, sorted by name:
// the font's full name followed by " (TrueType)" or " (OpenType)", data the file's absolute path
// (REG_SZ). The list is taken when the key opens.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCloseKey(HKEY key);
// Any out pointer may be null; the lengths count characters without the terminator.
LONG RegQueryInfoKeyA(HKEY key, LPSTR className, DWORD* classLength, DWORD* reserved, DWORD* subKeys,
                      DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength,
                      DWORD* maxValueLength, DWORD* securityDescriptor, void* lastWriteTime);
// nameLength in: the buffer's size; out: the name's length. dataLength in: the buffer's size in
// bytes; out: the data's size with its terminator. ERROR_MORE_DATA when either does not fit,
// ERROR_NO_MORE_ITEMS past the last value.
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, DWORD* nameLength, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* dataLength);

}  // namespace winapi
