/*
 * Serves a small registry in which the fonts key under HKEY_LOCAL_MACHINE is the one subkey that
 * opens. RegOpenKeyExA lists the installed fonts through fontconfig into a new record,
 * RegQueryInfoKeyA gives the sizes a caller needs for its buffers, and RegEnumValueA copies out
 * one value per index. The record is a snapshot and lives until RegCloseKey deletes it.
 */
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <winapi/winapi_advapi.h>
#include <winapi/winapi_kernel.h>

namespace winapi {

struct RegistryKeyRecord {
  std::vector<std::pair<std::string, std::string>> values;  // name, data
};

namespace {

RegistryKeyRecord localMachine;
constexpr const char* kFontsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

void ListFonts(RegistryKeyRecord& key) {
  // This configuration belongs to the function and is destroyed at its end.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return;
  // An empty pattern matches every font; the object set names the properties to fetch.
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FULLNAME, FC_FILE, FC_FONTFORMAT, nullptr);
  if (FcFontSet* fonts = FcFontList(config, pattern, objects)) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8 *name = nullptr, *file = nullptr, *format = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FULLNAME, 0, &name) != FcResultMatch ||
          FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
          FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch)
        continue;
      const char* kind = nullptr;
      if (std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0) kind = " (TrueType)";
      else if (std::strcmp(reinterpret_cast<const char*>(format), "CFF") == 0) kind = " (OpenType)";
      // Only TrueType and CFF fonts are listed; a font in another format is skipped.
      if (!kind) continue;
      // The strings belong to the font set, so they are copied before it is destroyed.
      key.values.emplace_back(std::string(reinterpret_cast<const char*>(name)) + kind,
                              reinterpret_cast<const char*>(file));
    }
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  // Sorted by name, then by path, so that an index means the same value throughout the life of the
  // key.
  std::sort(key.values.begin(), key.values.end());
}

}  // namespace

const HKEY HKEY_LOCAL_MACHINE = &localMachine;

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, HKEY* result) {
  if (!result) return LONG(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  if (key != HKEY_LOCAL_MACHINE || !subKey || std::strcmp(subKey, kFontsKey) != 0) return LONG(ERROR_FILE_NOT_FOUND);
  RegistryKeyRecord* fonts = new RegistryKeyRecord;
  ListFonts(*fonts);
  *result = fonts;
  return LONG(ERROR_SUCCESS);
}

LONG RegCloseKey(HKEY key) {
  if (!key) return LONG(ERROR_INVALID_HANDLE);
  // The predefined key is a static object; only records made by RegOpenKeyExA are on the heap.
  if (key != HKEY_LOCAL_MACHINE) delete key;
  return LONG(ERROR_SUCCESS);
}

LONG RegQueryInfoKeyA(HKEY key, LPSTR, DWORD* classLength, DWORD*, DWORD* subKeys, DWORD* maxSubKeyLength,
                      DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueLength,
                      DWORD*, void*) {
  if (!key) return LONG(ERROR_INVALID_HANDLE);
  size_t longestName = 0, longestData = 0;
  for (const auto& [name, data] : key->values) {
    // Name lengths leave out the terminator and data lengths include it, as in RegEnumValueA. A
    // 10-character name with the data /a/b.ttf counts as 10 and 9.
    longestName = std::max(longestName, name.size());
    longestData = std::max(longestData, data.size() + 1);
  }
  if (classLength) *classLength = 0;
  if (subKeys) *subKeys = 0;
  if (maxSubKeyLength) *maxSubKeyLength = 0;
  if (maxClassLength) *maxClassLength = 0;
  if (values) *values = DWORD(key->values.size());
  if (maxValueNameLength) *maxValueNameLength = DWORD(longestName);
  if (maxValueLength) *maxValueLength = DWORD(longestData);
  return LONG(ERROR_SUCCESS);
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataLength) {
  if (!key || !name || !nameLength) return LONG(ERROR_INVALID_PARAMETER);
  if (index >= key->values.size()) return ERROR_NO_MORE_ITEMS;
  const auto& [valueName, valueData] = key->values[index];
  // On entry nameLength is the room including the terminator, on return the length without it: a
  // 10-character name needs 11 and reports 10.
  if (valueName.size() + 1 > *nameLength) return ERROR_MORE_DATA;
  const DWORD dataBytes = DWORD(valueData.size() + 1);
  // Both sizes are checked before the first copy, so ERROR_MORE_DATA leaves the buffers untouched.
  if (data && dataLength && dataBytes > *dataLength) return ERROR_MORE_DATA;
  std::memcpy(name, valueName.c_str(), valueName.size() + 1);
  *nameLength = DWORD(valueName.size());
  if (data) std::memcpy(data, valueData.c_str(), dataBytes);
  if (dataLength) *dataLength = dataBytes;
  if (type) *type = REG_SZ;
  return LONG(ERROR_SUCCESS);
}

}  // namespace winapi
