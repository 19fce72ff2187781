// The music files' slot table: adding, removing and the playlist's order.
#include "audio/cmusicmgr.h"
#include "core/apperrors.h"

#include <algorithm>
#include <cmath>

#include "files/filepaths.h"
#include "zyr.h"

namespace zyr {

cMusicMgr musicMgr;

// Multiplies the two percentages into a level from 0 to 1 and turns it into hundredths of a
// decibel: 100 and 50 give 0.5, so -602 after truncation. Levels under 0.00001 go straight to
// -10000, which also keeps zero away from the logarithm.
int32_t MusicGraphVolume(int managerVolume, int fileVolume) {
  const double level = std::min(double(managerVolume) * fileVolume / 10000.0, 1.0);
  return level < 0.00001 ? -10000 : int32_t(2000.0 * std::log10(level));
}

// Takes the lowest empty slot, so a removed file's ID is the next to be reused if no lower one is
// free. Returns 0 when all slots are taken.
uint32_t cMusicMgr::AddFile(const char* file) {
  for (uint32_t id = 1; id <= kMaxID; ++id) {
    if (m_pFiles[id]) continue;
    AddFileWithID(id, file);
    return id;
  }
  ZYRString message("Could not add msuic file ");
  message.Append(file);
  message.Append(" - No free ID found");
  Error(message.GetStr());
  return 0;
}

void cMusicMgr::AddFileWithID(uint32_t id, const char* file) {
  ZYRString message("Could not add music file ");
  message.Append(file);
  if (id < 1 || id > kMaxID) {
    message.Append(" - ID must be between 1 and 49");
    Error(message.GetStr());
    return;
  }
  if (m_pFiles[id]) {
    message.Append(" - ID ");
    message.AppendInt(int(id));
    message.Append(" already taken");
    Error(message.GetStr());
    return;
  }
  auto* record = new cMusicFile(id, file);
  if (!GetRealPath(record->m_sFile)) {
    message.Format("Failed to load music file \"%s\" - file not found", file);
    Error(message.GetStr());
  }
  // Reached even when the file was not found: the error is reported, but the slot is taken and
  // Exists returns 1.
  m_pFiles[id] = record;
}

void cMusicMgr::RemoveFile(uint32_t id) {
  if (id < 1 || id > kMaxID) {
    ErrorWithID("Could not remove music file ", id, " - ID must be between 1 and 49");
    return;
  }
  if (!m_pFiles[id]) return;
  // The current file must be stopped while its record still exists, before the delete below.
  if (Current() == m_pFiles[id]) Stop();
  delete m_pFiles[id];
  m_pFiles[id] = nullptr;
}

int cMusicMgr::Exists(uint32_t id) const { return id >= 1 && id <= kMaxID && m_pFiles[id] ? 1 : 0; }

void cMusicMgr::SetFileVolume(uint32_t id, int volume) {
  if (!Exists(id)) return;
  m_pFiles[id]->m_iVolume = std::clamp(volume, 0, 100);
  // Other files just store their volume; the current one needs the master volume applied again.
  if (Current() == m_pFiles[id]) PlatformSetMasterVolume(m_iMasterVolume);
}

uint32_t cMusicMgr::GetCurrentFileID() const {
  const cMusicFile* current = Current();
  return current ? current->m_iID : 0;
}

// Both ends are inclusive, and a `to` beyond the table is cut at kMaxID. An empty range, with from
// above to, gives 0.
uint32_t cMusicMgr::FirstFile(uint32_t from, uint32_t to) const {
  for (uint32_t id = from; id <= to && id <= kMaxID; ++id)
    if (m_pFiles[id]) return id;
  return 0;
}

}  // namespace zyr
