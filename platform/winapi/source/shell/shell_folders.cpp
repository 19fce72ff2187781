/*
 * Maps three Windows folder identifiers to XDG folders, each taken from an environment variable
 * or, failing that, from a path below HOME. SHGetFolderPathW finds the folder, creates it on
 * request and writes it as wide text. SHGetSpecialFolderPathA wraps that call and converts the
 * result to UTF-8.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <winapi/winapi_shell.h>

#include "kernel/text.h"

namespace winapi {
namespace {

// The absolute folder the variable names, else the one below the home folder.
std::string XdgFolder(const char* variable, const char* belowHome) {
  const char* folder = std::getenv(variable);
  if (folder && folder[0] == '/') return folder;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  return std::string(home) + belowHome;
}

// Creates each level in turn: "/home/u/x" makes "/home", "/home/u" and then "/home/u/x". A level
// that exists already counts as made, even if it is a plain file, so the caller still has to check
// with IsFolder.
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
  const int kind = folder & ~CSIDL_FLAG_CREATE;
  if (!path) return E_INVALIDARG;
  std::string found;
  if (kind == CSIDL_PERSONAL) found = XdgFolder("XDG_DOCUMENTS_DIR", "/Documents");
  else if (kind == CSIDL_MYPICTURES) found = XdgFolder("XDG_PICTURES_DIR", "/Pictures");
  else if (kind == CSIDL_LOCAL_APPDATA) found = XdgFolder("XDG_DATA_HOME", "/.local/share");
  else return E_INVALIDARG;
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  const std::wstring wide = WideFromUtf8(found);
  // The length is checked before any folder is made, so a path too long to return leaves nothing
  // on disk.
  if (found.empty() || wide.size() >= MAX_PATH) return E_FAIL;
  if ((folder & CSIDL_FLAG_CREATE) && !MakeFolders(found)) return E_FAIL;
  if (!IsFolder(found)) return E_FAIL;
  std::wmemcpy(path, wide.c_str(), wide.size() + 1);
  return S_OK;
}

BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL create) {
  WCHAR wide[MAX_PATH];
  if (!path || FAILED(SHGetFolderPathW(owner, folder | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, wide))) return FALSE;
  const std::string found = Utf8FromWide(wide);
  // The UTF-8 form can be longer than the wide one, as "é" is one wide character but two bytes, so
  // the length is checked again.
  if (found.size() >= MAX_PATH) return FALSE;
  std::memcpy(path, found.c_str(), found.size() + 1);
  return TRUE;
}

}  // namespace winapi
