/*
 * Answers questions about the machine: its processor count, a volume serial number, the user's
 * language and the kernel release. The serial comes from the system's machine ID file and not from
 * a volume, so every accepted root path gives the same one. Tests can put another file in its
 * place, through a path guarded by machineIdMutex.
 */
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <mutex>
#include <string>

#include <winapi/host.h>
#include <winapi/test.h>
#include <winapi/winapi_kernel.h>

#include "kernel/last_error.h"
#include "kernel/text.h"

namespace winapi {
namespace {

std::mutex machineIdMutex;
std::string machineIdPath;  // set by the test hook

// The first 8 hexadecimal digits of the file; false when it has fewer.
bool ReadMachineId(const std::string& path, DWORD& serial) {
  // The ninth byte stays zero and ends the string for strtoul.
  char digits[9] = {};
  std::ifstream file(path);
  if (!file.read(digits, 8)) return false;
  // Checked digit by digit because strtoul would also take a sign, leading blanks or a shorter
  // number. A file starting with 0123abcd gives 0x0123ABCD.
  for (int i = 0; i < 8; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(digits[i]))) return false;
  serial = DWORD(std::strtoul(digits, nullptr, 16));
  return true;
}

DWORD VolumeSerial() {
  std::string hooked;
  {
    std::lock_guard lock(machineIdMutex);
    // Copied, so that the file is read without holding the lock.
    hooked = machineIdPath;
  }
  DWORD serial = 0;
  // A hooked file stands alone: when it is unreadable the serial is 0, with no fallback to the
  // real machine's ID.
  if (!hooked.empty()) {
    ReadMachineId(hooked, serial);
    return serial;
  }
  if (!ReadMachineId("/etc/machine-id", serial)) ReadMachineId("/var/lib/dbus/machine-id", serial);
  return serial;
}

void CopyEmpty(LPWSTR name, DWORD size) {
  if (name && size > 0) name[0] = 0;
}

// The language part of a locale name such as "de_AT.UTF-8@euro".
std::string LanguageName() {
  // In the order of precedence POSIX gives these variables; an empty one counts as unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* locale = std::getenv(variable);
    if (!locale || !*locale) continue;
    // Cut at the first separator, so "C.UTF-8" also becomes "C", which names no language.
    std::string language(locale, std::strcspn(locale, "_.@"));
    return language == "C" || language == "POSIX" ? std::string() : language;
  }
  return {};
}

}  // namespace

void GetSystemInfo(SYSTEM_INFO* info) {
  if (!info) return;
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  info->dwNumberOfProcessors = processors > 0 ? DWORD(processors) : 1;
}

BOOL GetVolumeInformationW(LPCWSTR rootPath, LPWSTR volumeName, DWORD volumeNameSize, DWORD* serialNumber,
                           DWORD* maxComponentLength, DWORD* fileSystemFlags, LPWSTR fileSystemName,
                           DWORD fileSystemNameSize) {
  // Only a path made wholly of slashes is a root here: "/" passes, "C:\" does not.
  if (!rootPath || !*rootPath || std::wcsspn(rootPath, L"/\\") != std::wcslen(rootPath))
    return FailWith(ERROR_PATH_NOT_FOUND);
  CopyEmpty(volumeName, volumeNameSize);
  CopyEmpty(fileSystemName, fileSystemNameSize);
  if (serialNumber) *serialNumber = VolumeSerial();
  if (maxComponentLength) *maxComponentLength = 255;
  if (fileSystemFlags) *fileSystemFlags = 0;
  return TRUE;
}

int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size) {
  if ((locale != LOCALE_SYSTEM_DEFAULT && locale != LOCALE_USER_DEFAULT) || type != LOCALE_SISO639LANGNAME) {
    FailWith(ERROR_INVALID_FLAGS);
    return 0;
  }
  const std::string language = LanguageName();
  // Counts the terminator, so "de" needs 3. A size of 0 asks for this number and leaves data
  // untouched.
  const int needed = int(language.size()) + 1;
  if (size == 0) return needed;
  if (!data || size < needed) {
    FailWith(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(data, language.c_str(), size_t(needed));
  return needed;
}

std::string host::KernelRelease() {
  utsname names;
  return uname(&names) == 0 ? names.release : "";
}

// An empty path brings back the standard files.
void test::SetMachineIdPath(const std::string& path) {
  std::lock_guard lock(machineIdMutex);
  machineIdPath = path;
}

}  // namespace winapi
