/*
 * Opens a file or address with xdg-open and reports the outcome in ShellExecuteW's
 * number-as-handle form.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cwchar>
#include <string>

#include <winapi/winapi_shell.h>

#include "kernel/process.h"
#include "kernel/text.h"

namespace winapi {
namespace {

HINSTANCE Answer(int code) { return reinterpret_cast<HINSTANCE>(intptr_t(code)); }

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int) {
  if ((operation && std::wcscmp(operation, L"open") != 0) || !file || parameters || directory)
    return Answer(SE_ERR_NOASSOC);
  const std::string target = Utf8FromWide(file);
  struct stat info;
  // Just absolute paths are checked for existence; any other target, such as a web address, goes
  // to xdg-open as it is.
  if (target[0] == '/' && stat(target.c_str(), &info) != 0) return Answer(SE_ERR_FNF);
  HANDLE opener;
  DWORD id;
  if (SpawnProcess({"xdg-open", target}, opener, id) != 0) return Answer(SE_ERR_NOASSOC);
  CloseHandle(opener);
  // ShellExecuteW callers take a value above 32 as success.
  return Answer(42);
}

}  // namespace winapi
