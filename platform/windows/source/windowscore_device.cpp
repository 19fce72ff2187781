// What the system knows about the device: its identity, kind, language, documents folder,
// processors and connection, and the app's name.
#include <cstdio>
#include <string>

#include "files/filepaths.h"
#include "core/newstring.h"
#include "files/sha1.h"
#include "windowscore_files.h"
#include "zyr.h"
#include "core/zyrstring.h"

#include <winapi/host.h>
#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

int processorCount = 0;  // asked once

}  // namespace

// The SHA-1 of the first drive's volume serial number, so it lasts as long as that volume.
bool GetDeviceID(ZYRString& out) {
  char* drive = GetWindowsDrive(0);
  const std::wstring root = WidePath(drive) + L"\\";
  DeleteString(drive);
  DWORD serial = 0;
  if (!GetVolumeInformationW(root.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) serial = 0;
  const unsigned char bytes[4] = {uint8_t(serial), uint8_t(serial >> 8), uint8_t(serial >> 16), uint8_t(serial >> 24)};
  SHA1 sha;
  sha.AddBytes(bytes, 4);
  uint32_t digest[5] = {};
  sha.GetDigest(digest);
  out.Format("%08X%08X%08X%08X%08X", digest[0], digest[1], digest[2], digest[3], digest[4]);
  return true;
}

char* GetDeviceID() {
  ZYRString id;
  GetDeviceID(id);
  return NewString(id.GetStr());
}

char* GetDeviceBaseName() { return NewString("linux"); }

char* GetDeviceType() { return NewString(host::KernelRelease().c_str()); }

char* GetDeviceLanguage() {
  char language[5] = {};
  if (!GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, language, sizeof language)) language[0] = 0;
  return NewString(language);
}

char* GetDocumentsPath() {
  wchar_t folder[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, folder)))
    return NewString(GetPathState().writeFolder.GetStr());
  ZYRString path;
  AppendUTF8(path, folder);
  return NewString(path.GetStr());
}

int GetNumProcessors() {
  if (processorCount == 0) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    processorCount = int(info.dwNumberOfProcessors);
  }
  return processorCount;
}

int GetInternetState() {
  DWORD flags;
  return InternetGetConnectedState(&flags, 0) ? 1 : 0;
}

void GetAppName(ZYRString& out) { out.SetStr(GetPathState().appName); }

char* GetAppName() { return NewString(GetPathState().appName.GetStr()); }

}  // namespace zyr
