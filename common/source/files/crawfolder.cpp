/*
 * Keeps folder listings in a registry and answers questions about them by ID. Opening fills a new
 * cRawFolder and registers it, and the queries then look it up through FindFolder, which reports
 * an unknown ID. Names leave as new heap strings, so they outlast the listing they came from.
 */
#include "files/crawfolder.h"

#include "core/newstring.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

cRawFolder* FindFolder(uint32_t id) {
  cRawFolder* folder = folderRegistry.GetItem(id);
  if (!folder) {
    ZYRString message;
    message.Format("Folder %d does not exist", int(id));
    Error(message.GetStr());
  }
  return folder;
}

// Callers cast a signed index to unsigned, so -1 arrives as 4294967295, fails the bound check and
// ends as an empty string.
const char* NameAt(const std::vector<ZYRString>& names, uint32_t index) {
  return index < names.size() ? names[index].GetStr() : nullptr;
}

}  // namespace

const char* cRawFolder::GetFolderName(uint32_t index) const { return NameAt(m_Folders, index); }
const char* cRawFolder::GetFileName(uint32_t index) const { return NameAt(m_Files, index); }

uint32_t OpenRawFolder(const char* path) {
  const uint32_t id = folderRegistry.GetFreeID(0x7FFFFFFF);
  if (!id) {
    Error("Failed to open folder, no free IDs found");
    return 0;
  }
  auto* folder = new cRawFolder;
  if (!folder->Open(path)) {
    delete folder;
    return 0;
  }
  // Registered after Open has succeeded, so a failed open uses up no ID. From here the registry
  // owns the folder.
  folderRegistry.AddItem(folder, id);
  return id;
}

void CloseRawFolder(uint32_t id) { delete folderRegistry.RemoveItem(id); }

void CloseAllRawFolders() { DeleteAllRegistered(folderRegistry); }

int GetRawFolderNumFiles(uint32_t id) {
  cRawFolder* folder = FindFolder(id);
  return folder ? int(folder->GetNumFiles()) : 0;
}

int GetRawFolderNumFolders(uint32_t id) {
  cRawFolder* folder = FindFolder(id);
  return folder ? int(folder->GetNumFolders()) : 0;
}

char* GetRawFolderFileName(uint32_t id, int index) {
  cRawFolder* folder = FindFolder(id);
  const char* name = folder ? folder->GetFileName(uint32_t(index)) : nullptr;
  return NewString(name ? name : "");
}

char* GetRawFolderFolderName(uint32_t id, int index) {
  cRawFolder* folder = FindFolder(id);
  const char* name = folder ? folder->GetFolderName(uint32_t(index)) : nullptr;
  return NewString(name ? name : "");
}

}  // namespace zyr
