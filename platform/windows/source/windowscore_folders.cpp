// The platform side of folders: removing them, listing the current folder and raw folders,
// the drives and the open-file dialog.
#include <algorithm>
#include <cstring>
#include <string>

#include "files/crawfolder.h"
#include "files/filelisting.h"
#include "files/filepaths.h"
#include "core/newstring.h"
#include "frame/enginestartup.h"
#include "windowscore_files.h"
#include "windowscore_window.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

// Lists, walks and removes folders, lists the drives and runs the file dialog. ListFolder serves
// both the engine's file lists and cRawFolder through a callback and leaves the working directory
// alone, while PlatformWalkFolder moves it and puts it back at the end. PlatformRefreshFileLists
// fills the shared fileList and folderList from the read folder and then the write folder. A file
// chosen in the dialog is either returned by its path or taken into the write folder, which marks
// those lists as changed.
bool IsDots(const wchar_t* name) { return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0; }

// Hands every entry of the folder but "." and ".." to add; false when it cannot be listed.
template <class Add>
bool ListFolder(const ZYRString& pattern, Add add) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(WidePath(pattern.GetStr()).c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    if (IsDots(entry.cFileName)) continue;
    ZYRString name;
    AppendUTF8(name, entry.cFileName);
    add(name.GetStr(), (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return true;
}

// The folder's names, listed by absolute path so the working directory never moves.
void ListIntoFileLists(const ZYRString& folder, uint32_t flag) {
  ZYRString pattern(folder);
  // The pattern is appended as it stands, so folder must already end in a separator. Windows
  // matches "*.*" to names without a dot as well.
  pattern.AppendAscii("*.*");
  ListFolder(pattern, [flag](const char* name, bool isFolder) {
    cFileList& list = isFolder ? folderList : fileList;
    if (flag == kInReadFolder) list.AddNew(name, flag);
    else list.Merge(name, flag);
  });
}

ZYRString WorkingDirectory() {
  // The first call counts the terminator and the second does not, so the resize trims it:
  // "C:\Games" gives 9, then 8.
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  folder.resize(GetCurrentDirectoryW(DWORD(folder.size()), folder.data()));
  ZYRString path;
  AppendUTF8(path, folder.c_str());
  return path;
}

// Enters the folder, hands on each entry's path, and walks each sub-folder from there; a linked
// folder is handed on but not entered, so that a link loop cannot walk for ever.
void Walk(const char* folder, void (*visit)(const char* path)) {
  if (!PlatformSetCurrentDir(folder)) {
    ReportPath("Failed to enter folder \"%s\", the app may not have permission to access it", folder);
    return;
  }
  // Read back from the system, so the paths handed on are absolute even when folder was relative.
  const ZYRString here = WorkingDirectory();
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(L"*.*", &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (IsDots(entry.cFileName)) continue;
    ZYRString path(here);
    path.AppendAscii("/");
    AppendUTF8(path, entry.cFileName);
    visit(path.GetStr());
    // Only a plain folder leaves exactly the directory bit; a linked folder leaves both bits and a
    // plain file neither.
    if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != FILE_ATTRIBUTE_DIRECTORY)
      continue;
    Walk(path.GetStr(), visit);
    // The inner walk has moved the working directory, so it is set back before the next entry here
    // is visited.
    PlatformSetCurrentDir(here.GetStr());
  } while (FindNextFileW(find, &entry));
  FindClose(find);
}

// The drive roots, each ended by a 0, the list by another 0.
std::wstring DriveList() {
  // Drives C and D give "C:\", 0, "D:\", 0 and a last 0, 9 characters in all.
  std::wstring list(GetLogicalDriveStringsW(0, nullptr), L'\0');
  GetLogicalDriveStringsW(DWORD(list.size()), list.data());
  return list;
}

// Builds the label and pattern pair the dialog expects, "*.txt" giving "File", 0, "*.txt", 0, 0. A
// pattern is cut at 90 characters, so at most 5 + 90 = 95 of the 128 bytes are filled and the
// zeros behind them end the list.
void BuildFilter(char (&filters)[128], const char* filter) {
  const bool given = filter && *filter;
  const char* name = given ? "File" : "All Files";
  const size_t nameLength = std::strlen(name) + 1;
  const size_t patternLength = given ? std::min<size_t>(std::strlen(filter), 90) : 3;
  std::memset(filters, 0, sizeof filters);
  std::memcpy(filters, name, nameLength);
  std::memcpy(filters + nameLength, given ? filter : "*.*", patternLength);
}

// Copies the chosen file into the current folder of the write folder; its name goes to out.
void TakeIntoWriteFolder(const char* chosen, ZYRString& out) {
  ZYRString slashed;
  AppendForwardSlashed(slashed, chosen);
  const char* slash = std::strrchr(slashed.GetStr(), '/');
  out.SetStr(slash ? slash + 1 : slashed.GetStr());
  const PathState state = GetPathState();
  ZYRString target(state.writeFolder);
  target.Append(state.currentFolder);
  target.Append(out);
  // Makes the folders up to the last slash, so that the copy has somewhere to go; FALSE lets it
  // replace a file of the same name.
  if (PlatformCreateRawPath(target.GetStr()))
    CopyFileW(WidePath(chosen).c_str(), WidePath(target.GetStr()).c_str(), FALSE);
  SetFileListChanged();
}

}  // namespace

int PlatformSetCurrentDir(const char* path) { return SetCurrentDirectoryW(WidePath(path).c_str()) ? 1 : 0; }

// Windows removes only an empty folder this way, so its content has to be deleted beforehand.
void PlatformRemoveFolder(const char* path) { RemoveDirectoryW(WidePath(path).c_str()); }

void PlatformWalkFolder(const char* folder, void (*visit)(const char* path)) {
  const ZYRString start = WorkingDirectory();
  Walk(folder ? folder : "", visit);
  PlatformSetCurrentDir(start.GetStr());
}

void PlatformRefreshFileLists() {
  // Cleared before listing, so a change flagged during the listing is still pending afterwards.
  ClearFileListChanged();
  fileList.Clear();
  folderList.Clear();
  const PathState state = GetPathState();
  ZYRString folder(state.readFolder);
  folder.Append(state.currentFolder);
  CheckPathCase(folder);
  // The read folder goes first, into the emptied lists; the write folder's names are then merged
  // into them.
  ListIntoFileLists(folder, kInReadFolder);
  folder.SetStr(state.writeFolder);
  folder.Append(state.currentFolder);
  ListIntoFileLists(folder, kInWriteFolder);
}

int cRawFolder::Open(const char* path) {
  // Emptied first, so a failed open leaves no names of an earlier folder behind.
  m_Folders.clear();
  m_Files.clear();
  // A null path becomes empty text and is refused below like any other that does not start with
  // "/".
  const char* rest = HasRawPrefix(path) ? path + 4 : path ? path : "";
  if (rest[0] != '/') {
    ReportPath("Failed to open folder \"%s\", it must be an absolute path", rest);
    return 0;
  }
  ZYRString pattern(rest);
  const char last = rest[std::strlen(rest) - 1];
  if (last != '/' && last != '\\') pattern.AppendAscii("/");
  pattern.AppendAscii("*.*");
  const bool listed = ListFolder(pattern, [this](const char* name, bool isFolder) {
    (isFolder ? m_Folders : m_Files).emplace_back(name);
  });
  if (!listed) ReportPath("Failed to find files in folder \"%s\", the app may not have permission to access it", rest);
  return listed;
}

int CountWindowsDrives() {
  const std::wstring list = DriveList();
  int count = 0;
  // Each step skips a root and its 0, 4 characters for "C:\", until the empty string that ends the
  // list.
  for (const wchar_t* drive = list.c_str(); *drive; drive += std::wcslen(drive) + 1) ++count;
  return count;
}

// The caller releases the returned string, which is empty for an index that is negative or past
// the last drive. With drives C and D, index 1 passes over C and returns "D:".
char* GetWindowsDrive(int index) {
  const std::wstring list = DriveList();
  int number = 0;
  for (const wchar_t* drive = list.c_str(); *drive && index >= 0; drive += std::wcslen(drive) + 1) {
    if (number++ != index) continue;
    std::wstring name = drive;
    if (name.size() > 1 && name.back() == L'\\') name.pop_back();  // "C:\" names drive C:
    ZYRString text;
    AppendUTF8(text, name.c_str());
    return NewString(text.GetStr());
  }
  return NewString("");
}

bool PlatformChooseFile(ZYRString& out, const char* filter, int fullPath) {
  char filters[128];
  BuildFilter(filters, filter);
  char chosen[MAX_PATH] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = filters;
  dialog.lpstrFile = chosen;
  dialog.nMaxFile = MAX_PATH;
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_LONGNAMES | OFN_NONETWORKBUTTON;
  dialog.hwndOwner = static_cast<HWND>(PlatformGetWindowHandle());
  BOOL chose = FALSE;
  ShowOverMainWindow(dialog.hwndOwner, [&] { chose = GetOpenFileNameA(&dialog); });
  if (!chose) {
    // The error code is 0 when the user just cancelled, which therefore gives no warning.
    if (const DWORD error = CommDlgExtendedError()) {
      ZYRString message;
      message.Format("Open File Dialog Error: %d", int(error));
      Warning(message.GetStr());
    }
    return false;
  }
  if (fullPath == 1) out.SetStr(chosen);
  else TakeIntoWriteFolder(chosen, out);
  return true;
}

}  // namespace zyr
