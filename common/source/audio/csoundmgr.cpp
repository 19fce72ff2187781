// The sound manager's slot table: issuing IDs, looking sounds up, deleting them, and playing
// and stopping their instances by sound ID.
#include "audio/csoundmgr.h"
#include "core/apperrors.h"

#include <algorithm>
#include <iterator>

#include "zyr.h"

namespace zyr {

// The index is the sound ID itself; slot 0 stays unused because InRange refuses it.
cSoundFile* cSoundMgr::m_pSounds[kMaxSounds] = {};
cSoundInst* cSoundMgr::m_pPlaying = nullptr;
cSoundInst* cSoundMgr::m_pFree = nullptr;
int cSoundMgr::m_iGlobalVolume = 100;
float cSoundMgr::m_fMinPlaybackRate = 1.0f;
float cSoundMgr::m_fMaxPlaybackRate = 1.0f;
int cSoundMgr::m_iLastID = 0;

namespace {

bool InRange(uint32_t id) { return id >= 1 && id <= uint32_t(cSoundMgr::kLastID); }

}  // namespace

// Resetting the last ID to 0 makes 1 the first one issued. The global volume and the playback rate
// limits are left as they were.
void cSoundMgr::Init() {
  std::fill(std::begin(m_pSounds), std::end(m_pSounds), nullptr);
  m_pPlaying = nullptr;
  m_pFree = nullptr;
  m_iLastID = 0;
  PlatformInit();
}

void cSoundMgr::Update() { PlatformUpdate(); }

// Every slot is looked at once, the last issued ID last, so a slot freed by a deletion is found
// again once the walk comes round to it.
uint32_t cSoundMgr::GetFreeID() {
  int id = m_iLastID;
  for (int tries = 0; tries < kLastID; ++tries) {
    // After kLastID comes 1. With 5 issued last, the walk tries 6 up to kLastID, then 1 to 5, so a
    // freshly freed ID is not reused straight away while others are empty.
    id = id >= kLastID ? 1 : id + 1;
    if (!m_pSounds[id]) return uint32_t(id);
  }
  return 0;
}

// Finds an ID and remembers it as the last issued, but leaves the slot empty: the caller fills it.
// The failure text is reported only when no slot is free.
uint32_t cSoundMgr::IssueID(const char* failure) {
  const uint32_t id = GetFreeID();
  if (!id) {
    Error(failure);
    return 0;
  }
  m_iLastID = int(id);
  return id;
}

uint32_t cSoundMgr::AddFile(const char* file) {
  ZYRString failure("Could not add sound file ");
  failure.Append(file);
  failure.Append(" - No free ID found");
  const uint32_t id = IssueID(failure.GetStr());
  // The ID is returned whatever becomes of the add, so a caller who needs to know whether the slot
  // was filled has to ask Exists.
  if (id) AddFileWithID(id, file);
  return id;
}

uint32_t cSoundMgr::AddOGGFile(const char* file) {
  ZYRString failure("Could not add OGG sound file ");
  failure.Append(file);
  failure.Append(" - No free ID found");
  const uint32_t id = IssueID(failure.GetStr());
  if (id) AddOGGFileWithID(id, file);
  return id;
}

uint32_t cSoundMgr::AddFileFromMemblock(const uint8_t* memblock, uint32_t size) {
  const uint32_t id = IssueID("Could not add sound file from memblock - No free ID found");
  if (id) AddFileFromMemblockWithID(id, memblock, size);
  return id;
}

// Null has two meanings: an ID out of range, which is also reported, or an empty slot, which is
// not.
cSoundFile* cSoundMgr::GetFile(uint32_t id) {
  if (!InRange(id)) {
    Error("Could not get sound file  - ID must be between 1 and 299");
    return nullptr;
  }
  return m_pSounds[id];
}

int cSoundMgr::Exists(uint32_t id) { return InRange(id) && m_pSounds[id] ? 1 : 0; }

uint32_t cSoundMgr::CountInstances(uint32_t id) {
  if (!InRange(id)) {
    ErrorWithID("Could not count sound instances ", id, " - ID must be between 1 and 299");
    return 0;
  }
  return m_pSounds[id] ? m_pSounds[id]->m_iInstances : 0;
}

// ID 0 means every sound. The ID is unsigned, so a negative number passed in becomes a huge one
// and is refused by the range test.
void cSoundMgr::DeleteFile(uint32_t id) {
  if (id >= kMaxSounds) {
    ErrorWithID("Could not delete sound file ", id, " - ID must be between 1 and 299");
    return;
  }
  // Instances are stopped first, while the sound records they were started from still exist.
  PlatformStopInstances(id);
  // ID 7 gives the range 7 to 7, and ID 0 gives 1 to kLastID. Empty slots need no test, since
  // deleting null does nothing.
  const uint32_t first = id ? id : 1;
  const uint32_t last = id ? id : uint32_t(kLastID);
  for (uint32_t slot = first; slot <= last; ++slot) {
    delete m_pSounds[slot];
    m_pSounds[slot] = nullptr;
  }
}

// Returns 0 after reporting an ID that is out of range or has no sound; otherwise the result comes
// from the platform call.
uint32_t cSoundMgr::PlayInstance(uint32_t id, int volume, int loop) {
  if (!InRange(id)) {
    ErrorWithID("Could not play sound file ", id, " - ID must be between 1 and 299");
    return 0;
  }
  if (!m_pSounds[id]) {
    ErrorWithID("Could not play sound file - ID ", id, " does not exist");
    return 0;
  }
  return PlatformPlayInstance(m_pSounds[id], volume, loop);
}

// Unlike PlayInstance, this accepts 0 and passes it on to the platform call.
void cSoundMgr::StopInstances(uint32_t id) {
  if (id >= kMaxSounds) {
    ErrorWithID("Could not stop sound file ", id, " - ID must be between 0 and 299");
    return;
  }
  PlatformStopInstances(id);
}

void cSoundMgr::SetMasterVolume(int volume) {
  // The clamped value is stored before the platform is told to update the volumes.
  m_iGlobalVolume = std::clamp(volume, 0, 100);
  PlatformUpdateVolumes();
}

// Checks an ID before a sound is put in its slot and reports why it cannot be used. The range test
// comes first because the second test indexes the table with the ID.
bool cSoundMgr::CanTake(uint32_t id, const char* rangePrefix, const char* takenPrefix) {
  if (!InRange(id)) {
    ZYRString message(rangePrefix);
    message.Append(" - ID must be between 1 and 299");
    Error(message.GetStr());
    return false;
  }
  if (m_pSounds[id]) {
    ZYRString message(takenPrefix);
    message.Append(" - ID ");
    message.AppendInt(int(id));
    message.Append(" already taken");
    Error(message.GetStr());
    return false;
  }
  return true;
}

}  // namespace zyr
