/*
 * Lists a folder by reading it whole on the first call. FindFirstFileW splits the pattern into
 * folder and mask, fills a Listing with sorted entries and delivers the first through
 * FindNextFileW, which copies out the next one on each call until the list is used up. Files
 * created or removed later therefore do not show. The handle is the Listing itself, and FindClose
 * drops the reference it was created with.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/file_time.h"
#include "kernel/handles.h"
#include "kernel/last_error.h"
#include "kernel/text.h"

namespace winapi {
namespace {

struct Entry {
  std::string name;
  WIN32_FIND_DATAW data;
};

struct Listing final : HandleRecord {
  DWORD Wait(DWORD) override { return WAIT_FAILED; }
  std::vector<Entry> entries;
  // Index of the entry to deliver next; equal to entries.size() once all are delivered.
  size_t next = 0;
};

bool MatchesEverything(const std::string& pattern) { return pattern == "*" || pattern == "*.*"; }

// "." and ".." first, as Windows lists them; then case-folded order, ties broken byte-wise.
bool ListsBefore(const Entry& a, const Entry& b) {
  const bool aDots = a.name == "." || a.name == "..", bDots = b.name == "." || b.name == "..";
  if (aDots != bDots) return aDots;
  // Folds ASCII letters only, to lower case: '_' (95) sorts before both 'A' and 'a' (97). Taking
  // unsigned char puts UTF-8 bytes above 127 after the letters.
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
  const int folded = [&] {
    for (size_t i = 0; i < a.name.size() && i < b.name.size(); ++i)
      if (fold(a.name[i]) != fold(b.name[i])) return fold(a.name[i]) - fold(b.name[i]);
    return int(a.name.size()) - int(b.name.size());
  }();
  // "A" and "a" fold alike, so the byte order decides; std::sort alone would leave their order
  // open.
  return folded != 0 ? folded < 0 : a.name < b.name;
}

Entry MakeEntry(int folder, const char* name) {
  Entry entry{name, {}};
  struct stat info{};
  // Describes a link's target; a dangling link has none, so the link itself is described instead.
  if (fstatat(folder, name, &info, 0) != 0) fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW);
  WIN32_FIND_DATAW& data = entry.data;
  data.dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  struct stat link{};
  if (fstatat(folder, name, &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode))
    data.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  data.ftLastWriteTime = FileTimeFromTimespec(info.st_mtim);
  data.ftCreationTime = data.ftLastWriteTime;
  data.ftLastAccessTime = FileTimeFromTimespec(info.st_atim);
  const ULONGLONG size = S_ISDIR(info.st_mode) ? 0 : ULONGLONG(info.st_size);
  // 5 GiB (5,368,709,120 bytes) splits into high 1 and low 1,073,741,824.
  data.nFileSizeHigh = DWORD(size >> 32);
  data.nFileSizeLow = DWORD(size & 0xFFFFFFFF);
  const std::wstring wide = WideFromUtf8(entry.name);
  // Longer names are cut to leave room for the terminating 0.
  const size_t length = std::min<size_t>(wide.size(), MAX_PATH - 1);
  std::wmemcpy(data.cFileName, wide.data(), length);
  data.cFileName[length] = 0;
  return entry;
}

bool ReadFolder(const std::string& folder, std::vector<Entry>& entries) {
  DIR* listing = opendir(folder.c_str());
  if (!listing) return false;
  while (const dirent* entry = readdir(listing)) entries.push_back(MakeEntry(dirfd(listing), entry->d_name));
  closedir(listing);
  std::sort(entries.begin(), entries.end(), ListsBefore);
  return true;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
  const std::string path = Utf8FromWide(pattern);
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (!pattern || !data || !MatchesEverything(path.substr(slash + 1))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto* listing = new Listing;
  if (!ReadFolder(folder, listing->entries)) {
    // ENOENT here means the folder to list is missing, which ErrorFromErrno would call a missing
    // file if its parent exists.
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, folder));
    listing->Release();
    return INVALID_HANDLE_VALUE;
  }
  FindNextFileW(listing, data);  // never empty: "." and ".." are there
  return listing;
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data) {
  // INVALID_HANDLE_VALUE points to no object, so it must be sorted out before dynamic_cast looks
  // at one.
  auto* listing = find == INVALID_HANDLE_VALUE ? nullptr : dynamic_cast<Listing*>(find);
  if (!listing || !data) return FailWith(ERROR_INVALID_PARAMETER);
  if (listing->next == listing->entries.size()) return FailWith(ERROR_NO_MORE_FILES);
  *data = listing->entries[listing->next++].data;
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  auto* listing = find == INVALID_HANDLE_VALUE ? nullptr : dynamic_cast<Listing*>(find);
  if (!listing) return FailWith(ERROR_INVALID_PARAMETER);
  listing->Release();
  return TRUE;
}

}  // namespace winapi
