// Other programs: starting, watching and ending them, and opening addresses and files with the
// user's programs. Nothing here goes through a shell.
#include <strings.h>

#include <cstring>
#include <string>

#include "files/cfile.h"
#include "files/filepaths.h"
#include "windowscore_files.h"
#include "zyr.h"
#include "core/zyrstring.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

// A program or file that the game shipped: a "raw:" path, else the read folder. The write folder
// is not looked in, so a downloaded file cannot stand in for a shipped one.
bool FindShippedFile(ZYRString& path) {
  if (cFile::ExistsRaw(path.GetStr())) {
    const ZYRString rest(path.GetStr() + 4);
    path.SetStr(rest);
    return true;
  }
  if (!cFile::ExistsRead(path.GetStr())) return false;
  ResolveReadPath(path);
  return true;
}

bool IsWebAddress(const char* address) {
  return strncasecmp(address, "http://", 7) == 0 || strncasecmp(address, "https://", 8) == 0;
}

void ShellOpen(const ZYRString& target) {
  ShellExecuteW(nullptr, L"open", WidePath(target.GetStr()).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

uint32_t RunApp(const char* path, const char* parameters) {
  ZYRString program(path ? path : "");
  FindShippedFile(program);
  ZYRString commandLine;
  commandLine.Format("\"%s\" %s", program.GetStr(), parameters ? parameters : "");
  std::wstring wide = WidePath(commandLine.GetStr());
  STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    Warning("Failed to create process");
    return 0;
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return process.dwProcessId;
}

int GetAppRunning(uint32_t processID) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processID);
  if (!process) return 0;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running ? 1 : 0;
}

void TerminateApp(uint32_t processID) {
  const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processID);
  if (!process) return;
  TerminateProcess(process, 0);
  CloseHandle(process);
}

void OpenBrowser(const char* address) {
  if (!address || !*address) return;
  ZYRString target(address);
  if (!std::strchr(address, ':')) target.Prepend("http://");
  if (!IsWebAddress(target.GetStr())) {
    Warning("OpenBrowser only opens http and https addresses");
    return;
  }
  ShellOpen(target);
}

void OpenFileWithShell(const char* path) {
  ZYRString file(path ? path : "");
  if (!file.GetNumBytes() || !FindShippedFile(file)) {
    Error("Could not find specified file");
    return;
  }
  ShellOpen(file);
}

}  // namespace zyr
