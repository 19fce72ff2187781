// The current folder inside the read and write folders, making and deleting folders in the
// write folder, and choosing a file with the open-file dialog.
#include <cstring>

#include "files/filepaths.h"
#include "core/newstring.h"
#include "zyr.h"

namespace zyr {

namespace {

// Drops the last level of the current folder: "a/b/" becomes "a/", "a/" becomes empty, and an
// empty path stays empty.
void RemoveLastFolder(ZYRString& current) {
  const char* text = current.GetStr();
  const uint32_t length = current.GetNumBytes();
  if (!length) return;
  ZYRString shorter;
  // The last folder name runs from the "/" before it (if any) to the final "/".
  const char* end = text + length - 1;
  // The scan begins on the final "/" and tests the byte before it, so that this "/" is not taken
  // for the one that ends the parent.
  const char* start = end;
  while (start > text && start[-1] != '/') --start;
  if (start > text) shorter.SetStrN(text, uint32_t(start - text));
  // text points into current, so the shorter path is built apart before current is overwritten.
  current.SetStr(shorter);
}

// Finds ".." anywhere in the name, so "a..b" is refused as well.
bool HasFolderSpecials(const char* name) {
  return std::strpbrk(name, ":/\\") || std::strstr(name, "..");
}

}  // namespace

int SetFolder(const char* path) {
  SetFileListChanged();
  if (!path || !*path) {
    ChangePathState([](PathState& state) { state.currentFolder.SetStr(""); });
    return 1;
  }
  // Has to precede the ".." test below, which would refuse it; only a path that is exactly ".."
  // goes up a level.
  if (std::strcmp(path, "..") == 0) {
    ChangePathState([](PathState& state) { RemoveLastFolder(state.currentFolder); });
    return 1;
  }
  if (std::strchr(path, ':')) {
    Error("Invalid path for SetFolder, must be a relative path");
    return 0;
  }
  if (std::strstr(path, "..")) {
    Error("Invalid path for SetFolder, must not traverse backwards up the directory tree using ../");
    return 0;
  }
  const bool fromRoot = path[0] == '/' || path[0] == '\\';
  ZYRString added;
  AppendForwardSlashed(added, fromRoot ? path + 1 : path);
  // Looks at path, not added: for "/" alone added is empty, and a "/" appended to it would break
  // the form of currentFolder.
  const char last = path[std::strlen(path) - 1];
  if (last != '/' && last != '\\') added.AppendAscii("/");
  // Emptying and appending are one change, so a thread resolving a path cannot see the state
  // between them. From "a/", "b" gives "a/b/" and "/b" gives "b/".
  ChangePathState([&](PathState& state) {
    if (fromRoot) state.currentFolder.SetStr("");
    state.currentFolder.Append(added);
  });
  return 1;
}

char* GetFolder() { return NewString(GetPathState().currentFolder.GetStr()); }

char* GetCurrentDir() { return GetFolder(); }

int MakeFolder(const char* name) {
  if (!name || !*name) return 0;
  ZYRString folder;
  if (HasRawPrefix(name)) {
    folder.SetStr(name + 4);
    // The final "/" makes the last level a folder; without it PlatformCreateRawPath would take
    // that level for a file name.
    folder.AppendAscii("/");
    PlatformCreateRawPath(folder.GetStr());
    return 1;
  }
  if (HasFolderSpecials(name)) {
    Error("Invalid folder name for MakeFolder, it must not contain the special characters / : \\ ..");
    return 0;
  }
  folder.SetStr(name);
  // The name holds no slash by now, so it lands inside the current folder.
  ResolveWritePath(folder);
  folder.AppendAscii("/");
  PlatformCreateRawPath(folder.GetStr());
  SetFileListChanged();
  return 1;
}

void DeleteFolder(const char* name) {
  if (!name || !*name) return;
  if (HasRawPrefix(name)) {
    PlatformRemoveFolder(name + 4);
    return;
  }
  if (HasFolderSpecials(name)) {
    Error("Invalid folder name for DeleteFolder, it must not contain the special characters / : \\ ..");
    return;
  }
  const PathState state = GetPathState();
  ZYRString folder(state.writeFolder);
  folder.Append(state.currentFolder);
  folder.Append(name);
  PlatformRemoveFolder(folder.GetStr());
  SetFileListChanged();
}

char* GetReadPath() { return NewString(GetPathState().readFolder.GetStr()); }

char* GetWritePath() { return NewString(GetPathState().writeFolder.GetStr()); }

void RestoreWritePath() { PlatformRestoreWritePath(); }

char* ChooseRawFile(const char* filter, int fullPath) {
  ZYRString chosen;
  // A failed choice gives an empty string, not null.
  if (!PlatformChooseFile(chosen, filter, fullPath)) return NewString("");
  return NewString(chosen.GetStr());
}

}  // namespace zyr
