/*
 * Finds the local application data folder, from XDG_DATA_HOME or below HOME, and returns it as
 * wide text, creating it first if the caller's flag asks for that.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <winapi/winapi_shell.h>

#include "text.h"

namespace winapi {
namespace {

std::string LocalDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return dataHome;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/.local/share";
}

// Walks the path from the top, as mkdir makes one level at a time. EEXIST is no failure, so a
// repeated call succeeds.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  // With the create flag masked off, any other folder identifier is refused.
  if (!path || (folder & ~CSIDL_FLAG_CREATE) != CSIDL_LOCAL_APPDATA) return E_INVALIDARG;
  std::string found = LocalDataFolder();
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  const std::wstring wide = WideFromUtf8(found);
  // An empty result means neither variable held an absolute path. MAX_PATH counts the terminating
  // zero, so 259 characters is the longest path returned.
  if (found.empty() || wide.size() >= MAX_PATH) return E_FAIL;
  if ((folder & CSIDL_FLAG_CREATE) && !MakeFolders(found)) return E_FAIL;
  if (!IsFolder(found)) return E_FAIL;
  std::wmemcpy(path, wide.c_str(), wide.size() + 1);
  return S_OK;
}

}  // namespace winapi
