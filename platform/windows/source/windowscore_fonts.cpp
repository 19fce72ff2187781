// The installed fonts, found through the registry's font list.
#include <memory>

#include "zyr.h"
#include "core/zyrstring.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {

// Looks a font up by name in the registry's font list and hands back the file recorded for it. The
// wanted name is cut at its last dot, each text entry loses its bracketed ending, and the first
// equal pair fills path and ends the search. When the result is false, path has not been touched.
// A null name is searched for as an empty one.
bool PlatformGetSystemFontPath(const char* fontName, ZYRString& path) {
  ZYRString wanted(fontName ? fontName : "");
  wanted.TruncAtLast('.');
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ,
                    &key) != LONG(ERROR_SUCCESS))
    return false;
  DWORD longestName = 0, longestData = 0;
  if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longestName,
                       &longestData, nullptr, nullptr) != LONG(ERROR_SUCCESS)) {
    RegCloseKey(key);
    return false;
  }
  // The longest name is reported without its terminator, so the size leaves room to spare: 30
  // gives 62.
  const DWORD nameSize = longestName * 2 + 2, dataSize = longestData * 2 + 2;
  std::unique_ptr<char[]> name(new char[nameSize]);
  std::unique_ptr<BYTE[]> data(new BYTE[dataSize]);
  bool found = false;
  for (DWORD index = 0;; ++index) {
    // The call overwrites both lengths with what it stored, so each round must start from the full
    // sizes.
    DWORD nameLength = nameSize, dataLength = dataSize, type = 0;
    const LONG result = RegEnumValueA(key, index, name.get(), &nameLength, nullptr, &type, data.get(), &dataLength);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != LONG(ERROR_SUCCESS) || type != REG_SZ) continue;
    // "Name (TrueType)" names the font "Name".
    for (DWORD i = 1; i < nameLength; ++i) {
      if (name[i] == '(') {
        name[i - 1] = 0;
        break;
      }
    }
    if (wanted.CompareTo(name.get()) == 0) {
      // The list holds absolute paths, used as they stand.
      path.SetStr(reinterpret_cast<const char*>(data.get()));
      found = true;
      break;
    }
  }
  RegCloseKey(key);
  return found;
}

}  // namespace zyr
