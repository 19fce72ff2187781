// The platform side of the read and write folders: the program's folder, and the per-user
// folder built under the local application-data folder.
#include <cstring>

#include "files/filepaths.h"
#include "windowscore_files.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

// False when the path does not fit the folder buffers; it is never used cut short.
bool GetProgramPath(ZYRString& path) {
  wchar_t program[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  AppendUTF8(path, program);
  return length > 0 && length < MAX_PATH && path.GetNumBytes() <= kMaxFolderBytes;
}

bool GetLocalDataFolder(ZYRString& folder) {
  wchar_t path[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path))) return false;
  AppendUTF8(folder, path);
  return true;
}

// dataFolder + "/ZYRApps/" + company + "/" + leaf + "/", and the app name as one more level
// when asked for.
void ComposeWriteFolder(ZYRString& out, const ZYRString& dataFolder, const PathState& state, bool withAppName) {
  out.SetStr(dataFolder);
  out.AppendAscii("/ZYRApps/");
  if (state.companyName.GetNumBytes()) {
    out.Append(state.companyName);
    out.AppendAscii("/");
  }
  out.Append(state.writeLeaf);
  out.AppendAscii("/");
  if (withAppName && state.appName.GetNumBytes()) {
    ZYRString level;
    SanitisePathLevel(level, state.appName.GetStr(), "", " \t*");
    out.Append(level);
    out.AppendAscii("/");
  }
}

// False for a folder that does not fit the 260-byte buffer; a folder that cannot be made is
// reported and used all the same.
bool PrepareWriteFolder(const ZYRString& folder) {
  if (folder.GetNumBytes() > kMaxFolderBytes || !PlatformCreateRawPath(folder.GetStr())) {
    ReportPath("Failed to create write path: %s", folder.GetStr());
    return folder.GetNumBytes() <= kMaxFolderBytes;
  }
  return true;
}

}  // namespace

void PlatformCreateWritePath() {
  ZYRString program;
  if (!GetProgramPath(program)) {
    ReportPath("Failed to create read path: %s", program.GetStr());
    return;
  }
  const char* name = std::strrchr(program.GetStr(), '/') + 1;
  const char* extension = std::strrchr(name, '.');
  ZYRString readFolder, baseName, leaf;
  readFolder.SetStrN(program.GetStr(), uint32_t(name - program.GetStr()));
  if (extension) baseName.SetStrN(name, uint32_t(extension - name));
  else baseName.SetStr(name);
  SanitiseWriteLeaf(leaf, baseName.GetStr());
  ChangePathState([&](PathState& state) {
    state.readFolder.SetStr(readFolder);
    state.writeLeaf.SetStr(leaf);
    if (!state.appName.GetNumBytes()) state.appName.SetStr(baseName);
  });

  ZYRString dataFolder;
  // Without a data folder the program's folder takes its place; its own "/" would make an
  // empty folder name before "ZYRApps".
  if (!GetLocalDataFolder(dataFolder)) dataFolder.SetStrN(readFolder.GetStr(), readFolder.GetNumBytes() - 1);
  ZYRString writeFolder;
  ComposeWriteFolder(writeFolder, dataFolder, GetPathState(), false);
  const bool usable = PrepareWriteFolder(writeFolder);
  PlatformSetCurrentDir(readFolder.GetStr());
  ChangePathState([&](PathState& state) {
    if (!usable) return;
    state.writeFolder.SetStr(writeFolder);
    state.savedWriteFolder.SetStr(writeFolder);
  });
  SetFileListChanged();
}

void PlatformUpdateWritePath() {
  ZYRString dataFolder;
  if (!GetLocalDataFolder(dataFolder)) return;
  const PathState state = GetPathState();
  ZYRString writeFolder;
  ComposeWriteFolder(writeFolder, dataFolder, state, true);
  if (!PrepareWriteFolder(writeFolder)) return;
  ChangePathState([&](PathState& changed) { changed.writeFolder.SetStr(writeFolder); });
  PlatformSetCurrentDir(state.readFolder.GetStr());
  SetFileListChanged();
}

void PlatformRestoreWritePath() {
  ChangePathState([](PathState& state) {
    if (state.savedWriteFolder.GetNumBytes()) state.writeFolder.SetStr(state.savedWriteFolder);
  });
  SetFileListChanged();
}

}  // namespace zyr
