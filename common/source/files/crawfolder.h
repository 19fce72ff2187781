// cRawFolder: a snapshot of the names in one absolute folder, held under a folder ID.
#pragma once

#include <cstdint>
#include <vector>

#include "core/zyrstring.h"

namespace zyr {

class cRawFolder {
 public:
  // Lists the folder (a leading "raw:" is skipped), replacing any earlier names; 0, with the
  // reason reported, on failure.
  int Open(const char* path);

  uint32_t GetNumFolders() const { return uint32_t(m_Folders.size()); }
  uint32_t GetNumFiles() const { return uint32_t(m_Files.size()); }
  // Null when the index is not below the count.
  const char* GetFolderName(uint32_t index) const;
  const char* GetFileName(uint32_t index) const;

 private:
  std::vector<ZYRString> m_Folders;
  std::vector<ZYRString> m_Files;
};

// Closes every folder listing and empties the folder registry (clean-up and master reset).
void CloseAllRawFolders();

}  // namespace zyr
