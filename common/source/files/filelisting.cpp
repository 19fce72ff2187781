/*
 * Answers the listing commands from two shared lists, one for files and one for folders. Counting
 * or starting an iteration first rebuilds both lists if the changed flag is set; stepping on does
 * not, and continues from the iterator the list remembers. Each entry's flags say which root holds
 * the name, and the mode filters on them.
 */
#include "files/filelisting.h"

#include <cstring>

#include "files/filepaths.h"
#include "core/newstring.h"
#include "zyr.h"

namespace zyr {

cFileList fileList;
cFileList folderList;

namespace {

bool ModeMatches(uint32_t flags, int mode) {
  if (mode == 0) return flags & kInReadFolder;
  if (mode == 1) return flags & kInWriteFolder;
  return true;
}

// A rebuild replaces both lists, so counting folders can end a file iteration that is under way.
cFileList& Refreshed(cFileList& list) {
  if (IsFileListChanged()) PlatformRefreshFileLists();
  return list;
}

char* TextOrEmpty(const char* name) { return NewString(name ? name : ""); }

}  // namespace

void cFileList::Clear() {
  while (m_pHead) {
    cFileListEntry* next = m_pHead->next;
    delete m_pHead;
    m_pHead = next;
  }
  // The iterator pointed at an entry that is now deleted; null makes Next return null.
  m_pIterator = nullptr;
}

void cFileList::AddNew(const char* name, uint32_t flag) {
  auto* entry = new cFileListEntry;
  entry->name.SetStr(name);
  entry->flags = flag;
  entry->next = m_pHead;
  m_pHead = entry;
}

// A name present in both roots becomes one entry with flags 1 | 2 = 3, so it matches either mode
// and counts once.
void cFileList::Merge(const char* name, uint32_t flag) {
  for (cFileListEntry* entry = m_pHead; entry; entry = entry->next) {
    if (std::strcmp(entry->name.GetStr(), name) == 0) {
      entry->flags |= flag;
      return;
    }
  }
  AddNew(name, flag);
}

uint32_t cFileList::Count(int mode) const {
  uint32_t count = 0;
  for (const cFileListEntry* entry = m_pHead; entry; entry = entry->next) count += ModeMatches(entry->flags, mode);
  return count;
}

bool cFileList::Matches(const cFileListEntry& entry) const { return ModeMatches(entry.flags, m_iMode); }

const char* cFileList::WalkFrom(cFileListEntry* entry) {
  while (entry && !Matches(*entry)) entry = entry->next;
  // At the end this stores null, so further Next calls keep returning null until First runs again.
  m_pIterator = entry;
  return entry ? entry->name.GetStr() : nullptr;
}

const char* cFileList::First(int mode) {
  m_iMode = mode;
  return WalkFrom(m_pHead);
}

const char* cFileList::Next() { return m_pIterator ? WalkFrom(m_pIterator->next) : nullptr; }

int GetFileCount(int mode) { return int(Refreshed(fileList).Count(mode)); }
int GetFolderCount(int mode) { return int(Refreshed(folderList).Count(mode)); }
char* GetFirstFile(int mode) { return TextOrEmpty(Refreshed(fileList).First(mode)); }
char* GetNextFile() { return TextOrEmpty(fileList.Next()); }
char* GetFirstFolder(int mode) { return TextOrEmpty(Refreshed(folderList).First(mode)); }
char* GetNextFolder() { return TextOrEmpty(folderList.Next()); }

}  // namespace zyr
