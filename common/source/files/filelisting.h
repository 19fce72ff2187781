// The listing of the current folder: one merged view of its names in the read folder and in
// the write folder, kept as two singly linked lists (folders and files), rebuilt whenever the
// file-list-changed flag is set and a listing command runs.
#pragma once

#include <cstdint>

#include "core/zyrstring.h"

namespace zyr {

inline constexpr uint32_t kInReadFolder = 1;
inline constexpr uint32_t kInWriteFolder = 2;

struct cFileListEntry {
  ZYRString name;
  cFileListEntry* next = nullptr;
  uint32_t flags = 0;
};

// Iteration modes: 0 entries in the read folder, 1 entries in the write folder, others all.
class cFileList {
 public:
  cFileList() = default;
  ~cFileList() { Clear(); }
  cFileList(const cFileList&) = delete;
  cFileList& operator=(const cFileList&) = delete;

  void Clear();
  // A new entry at the head of the list.
  void AddNew(const char* name, uint32_t flag);
  // Adds flag to the entry of exactly that name, or a new entry.
  void Merge(const char* name, uint32_t flag);
  uint32_t Count(int mode) const;
  // Names of the running iteration; null when there are no more.
  const char* First(int mode);
  const char* Next();

 private:
  bool Matches(const cFileListEntry& entry) const;
  const char* WalkFrom(cFileListEntry* entry);

  cFileListEntry* m_pHead = nullptr;
  cFileListEntry* m_pIterator = nullptr;  // the entry last returned
  int m_iMode = 2;
};

extern cFileList fileList;
extern cFileList folderList;

// Clears the flag and fills both lists anew.
void PlatformRefreshFileLists();

}  // namespace zyr
