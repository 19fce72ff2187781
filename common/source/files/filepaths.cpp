/*
 * Turns the paths callers give into real file paths and holds the folder state this depends on. A
 * lookup tries a raw path, then the write folder, then the read folder, and the first file that
 * opens wins, so a written file hides one of the same name in the read folder. The state is shared
 * under a mutex, and an atomic flag tells the listing code when its lists are stale.
 */
#include "files/filepaths.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "files/cfile.h"
#include "zyr.h"

namespace zyr {
namespace {

std::mutex pathStateLock;
PathState pathState;
// Starts true so that the first listing command fills the lists.
std::atomic<bool> fileListChanged{true};

bool EndsInSeparator(const char* path) {
  const size_t length = std::strlen(path);
  return length && (path[length - 1] == '/' || path[length - 1] == '\\');
}

// Paths that a root lookup never finds: raw ones, and any that could leave the root or name a folder.
bool IsRefusedInRoot(const char* path) {
  return !path || !*path || HasRawPrefix(path) || std::strchr(path, ':') || std::strstr(path, "../") ||
         std::strstr(path, "..\\") || EndsInSeparator(path);
}

// Existence here means that the file can be opened for reading, so an unreadable one counts as
// absent.
bool Opens(const char* path) {
  FILE* file = fopen_utf8(path, "rb");
  if (file) std::fclose(file);
  return file != nullptr;
}

void ResolveIn(ZYRString& path, bool inWriteFolder) {
  // Working on a copy keeps the lock from being held during the path work.
  const PathState state = GetPathState();
  ZYRString slashed;
  AppendForwardSlashed(slashed, path.GetStr());
  const char* rest = slashed.GetStr();
  // A path that climbs keeps just its last part: "a/../b.txt" becomes "b.txt" in the current
  // folder.
  if (std::strstr(rest, "../")) rest = std::strrchr(rest, '/') + 1;
  ZYRString full(inWriteFolder ? state.writeFolder : state.readFolder);
  // A leading slash means from the root itself, so the current folder is left out.
  if (*rest == '/') ++rest;
  else full.Append(state.currentFolder);
  full.Append(rest);
  CheckPathCase(full);
  path.SetStr(full);
}

bool ExistsIn(const char* path, bool inWriteFolder) {
  if (IsRefusedInRoot(path)) return false;
  ZYRString full(path);
  ResolveIn(full, inWriteFolder);
  return Opens(full.GetStr());
}

}  // namespace

PathState GetPathState() {
  std::lock_guard lock(pathStateLock);
  return pathState;
}

// The callback runs with the lock held and must not call GetPathState or this function, since
// std::mutex cannot be locked twice by one thread.
void ChangePathState(const std::function<void(PathState&)>& change) {
  std::lock_guard lock(pathStateLock);
  change(pathState);
}

std::mutex& PathStateLock() { return pathStateLock; }

void SetFileListChanged() { fileListChanged = true; }
bool IsFileListChanged() { return fileListChanged; }
void ClearFileListChanged() { fileListChanged = false; }

bool HasRawPrefix(const char* path) { return path && std::strncmp(path, "raw:", 4) == 0; }

void AppendForwardSlashed(ZYRString& out, const char* text) {
  for (const char* slash; (slash = std::strchr(text, '\\')); text = slash + 1) {
    out.AppendN(text, uint32_t(slash - text));
    out.AppendAscii("/");
  }
  out.Append(text);
}

int GetRealPath(ZYRString& path) {
  const char* text = path.GetStr();
  if (cFile::ExistsRaw(text)) {
    // The rest is copied out first because text comes from path, which SetStr is about to change.
    const ZYRString rest(text + 4);
    path.SetStr(rest);
    return 1;
  }
  if (cFile::ExistsWrite(text)) {
    ResolveWritePath(path);
    return 1;
  }
  if (cFile::ExistsRead(text)) {
    ResolveReadPath(path);
    return 1;
  }
  return 0;
}

void ResolveWritePath(ZYRString& path) { ResolveIn(path, true); }
void ResolveReadPath(ZYRString& path) { ResolveIn(path, false); }

// The file system is case-sensitive here and no list of on-disk names is kept, so only the
// separators change.
void CheckPathCase(ZYRString& path) {
  // Without a backslash there is nothing to convert, so the path is left untouched and no copy is
  // made.
  if (!std::strchr(path.GetStr(), '\\')) return;
  ZYRString slashed;
  AppendForwardSlashed(slashed, path.GetStr());
  path.SetStr(slashed);
}

bool cFile::ExistsRaw(const char* path) {
  if (!path || !*path || EndsInSeparator(path)) return false;
  return HasRawPrefix(path) && IsAbsolutePath(path) && Opens(path + 4);
}

bool cFile::ExistsWrite(const char* path) { return ExistsIn(path, true); }
bool cFile::ExistsRead(const char* path) { return ExistsIn(path, false); }

bool cFile::Exists(const char* path) {
  if (!path || !*path) return false;
  return ExistsRaw(path) || ExistsWrite(path) || ExistsRead(path);
}

}  // namespace zyr
