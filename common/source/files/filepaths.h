// The read and write folders, the current folder inside them, and how the engine turns a
// caller's path into a place on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>

#include "core/platformhooks.h"
#include "core/zyrstring.h"

namespace zyr {

// Both folders are absolute, "/"-separated, end in "/" and fit 260 bytes with their terminator;
// they are empty until engine start-up builds them, and lookups then go to the working directory.
struct PathState {
  ZYRString readFolder;
  ZYRString writeFolder;
  ZYRString savedWriteFolder;  // as built at start-up
  ZYRString writeLeaf;         // the program's sanitised base name
  ZYRString companyName;
  ZYRString appName;
  ZYRString currentFolder;  // empty, or folder names each followed by "/"
};

// Only the main thread changes the state, while background threads resolve paths; both go
// through one lock. The change function must not call back into these two.
PathState GetPathState();
void ChangePathState(const std::function<void(PathState&)>& change);
// That lock, for work in a forked copy of the process, which must not find it held by a thread
// that the copy does not have.
std::mutex& PathStateLock();

// Set by everything that may change what the folder listing shows; the listing rebuilds on it.
void SetFileListChanged();
bool IsFileListChanged();
void ClearFileListChanged();

inline constexpr uint32_t kMaxFolderBytes = 259;  // the 260-byte folder buffers, less the terminator

bool HasRawPrefix(const char* path);
// "\" as "/".
void AppendForwardSlashed(ZYRString& out, const char* text);

// Lookup rule of every reader: a "raw:" path loses its prefix, else the write folder, else the
// read folder; 1 when found, else 0 with the path unchanged.
int GetRealPath(ZYRString& path);
// The full path in the write or read folder: "\" becomes "/", a path holding "../" keeps its
// file name only, a leading "/" is the folder's root, else the current folder comes first.
void ResolveWritePath(ZYRString& path);
void ResolveReadPath(ZYRString& path);
void CheckPathCase(ZYRString& path);

// text with the bytes of toUnderscore as "_" and the bytes of removed dropped (ASCII sets).
void SanitisePathLevel(ZYRString& out, const char* text, const char* toUnderscore, const char* removed);
// The base name as the write folder's last level: "\" and "/" become "_"; ".", ":", space, tab
// and "*" go; at most 30 characters stay.
void SanitiseWriteLeaf(ZYRString& out, const char* baseName);

// Platform side.
FILE* fopen_utf8(const char* path, const char* mode);
// Creates every missing folder of an absolute path; what follows its last "/" is a file name.
int PlatformCreateRawPath(const char* path);
void PlatformCreateWritePath();
void PlatformUpdateWritePath();
void PlatformRestoreWritePath();
bool PlatformDeleteFile(const char* path);
// Moves a file to an absolute path in one step, replacing a file there.
bool PlatformRenameFile(const char* from, const char* to);
int PlatformSetCurrentDir(const char* path);
void PlatformRemoveFolder(const char* path);
// Walks a folder tree depth first through the working directory, handing the path of every entry
// below the folder, files and folders alike (a folder before what it holds), to visit. A folder
// it cannot enter is reported and skipped; the working directory is put back at the end.
void PlatformWalkFolder(const char* folder, void (*visit)(const char* path) = PlatformFileWritten);
// The open-file dialog; with fullPath other than 1 the file is copied into the current folder of
// the write folder and out is its name alone.
bool PlatformChooseFile(ZYRString& out, const char* filter, int fullPath);

}  // namespace zyr
