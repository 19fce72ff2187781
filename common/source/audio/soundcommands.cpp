// The sound commands: loading, saving and deleting sounds, playing them, their instances and
// their memblock form.
#include "files/cmemblock.h"
#include "audio/csoundmgr.h"
#include "files/memblockcommon.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

// The format needs two %d, filled in the order given: sound then memblock for
// CreateSoundFromMemblock, memblock then sound for the reverse direction.
void ReportIDs(const char* format, uint32_t first, uint32_t second) {
  ZYRString message;
  message.Format(format, int(first), int(second));
  Error(message.GetStr());
}

// The header checks of a sound made from a memblock; false after reporting the first failure.
bool CheckSoundHeader(uint32_t soundID, const cMemblock& memblock) {
  // A null header makes all three values 0, so a memblock with no readable header fails the first
  // test and is reported as having the wrong channels.
  const uint8_t* header = memblock.GetBytes(0, kSoundMemblockHeaderSize);
  const int channels = header ? header[0] | header[1] << 8 : 0;
  const int bits = header ? header[2] | header[3] << 8 : 0;
  // Assembled unsigned, then cast: the bytes 44 AC 00 00 give 44100, while a top byte of 80 or
  // more turns negative and is caught by the rate <= 0 test.
  const int rate = header ? int(uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 |
                                uint32_t(header[7]) << 24)
                          : 0;
  const char* failure = nullptr;
  if (channels != 1 && channels != 2)
    failure = "Failed to create sound %d from memblock %d, channels must be equal to 1 or 2";
  else if (bits != 8 && bits != 16)
    failure = "Failed to create sound %d from memblock %d, BitsPerSample must be equal to 8 or 16";
  else if (rate <= 0)
    failure = "Failed to create sound %d from memblock %d, SamplesPerSecond must be positive";
  if (failure) ReportIDs(failure, soundID, memblock.GetID());
  return !failure;
}

}  // namespace

uint32_t LoadSound(const char* file) { return cSoundMgr::AddFile(file); }
uint32_t LoadSound(const ZYRString& file) { return cSoundMgr::AddFile(file.GetStr()); }
void LoadSound(uint32_t soundID, const char* file) { cSoundMgr::AddFileWithID(soundID, file); }
void LoadSound(uint32_t soundID, const ZYRString& file) { cSoundMgr::AddFileWithID(soundID, file.GetStr()); }
uint32_t LoadSoundOGG(const char* file) { return cSoundMgr::AddOGGFile(file); }
uint32_t LoadSoundOGG(const ZYRString& file) { return cSoundMgr::AddOGGFile(file.GetStr()); }
void LoadSoundOGG(uint32_t soundID, const char* file) { cSoundMgr::AddOGGFileWithID(soundID, file); }
void LoadSoundOGG(uint32_t soundID, const ZYRString& file) { cSoundMgr::AddOGGFileWithID(soundID, file.GetStr()); }
void SaveSound(uint32_t soundID, const char* file) { cSoundMgr::SaveFile(soundID, file); }
void DeleteSound(uint32_t soundID) { cSoundMgr::DeleteFile(soundID); }
int GetSoundExists(uint32_t soundID) { return cSoundMgr::Exists(soundID); }
uint32_t GetSoundInstances(uint32_t soundID) { return cSoundMgr::CountInstances(soundID); }
// The same count as GetSoundInstances: both return the instances of the sound, not the number of
// different sounds.
uint32_t GetSoundsPlaying(uint32_t soundID) { return cSoundMgr::CountInstances(soundID); }

// The last parameter is unnamed and has no effect. The result is an instance ID, which the
// SoundInstance commands below take; it is not interchangeable with the sound ID.
uint32_t PlaySound(uint32_t soundID, int volume, int loop, int) { return cSoundMgr::PlayInstance(soundID, volume, loop); }
void StopSound(uint32_t soundID) { cSoundMgr::StopInstances(soundID); }
void SetSoundSystemVolume(int volume) { cSoundMgr::SetMasterVolume(volume); }
float GetSoundMinRate() { return cSoundMgr::GetMinRate(); }
float GetSoundMaxRate() { return cSoundMgr::GetMaxRate(); }

void StopSoundInstance(uint32_t instanceID) { cSoundMgr::PlatformStopInstance(instanceID); }
void SetSoundInstanceVolume(uint32_t instanceID, int volume) { cSoundMgr::PlatformSetInstanceVolume(instanceID, volume); }
void SetSoundInstanceRate(uint32_t instanceID, float rate) { cSoundMgr::PlatformSetInstanceRate(instanceID, rate); }
void SetSoundInstanceBalance(uint32_t instanceID, float balance) {
  cSoundMgr::PlatformSetInstanceBalance(instanceID, balance);
}
int GetSoundInstancePlaying(uint32_t instanceID) { return cSoundMgr::PlatformGetInstancePlaying(instanceID); }
int GetSoundInstanceVolume(uint32_t instanceID) { return cSoundMgr::PlatformGetInstanceVolume(instanceID); }
float GetSoundInstanceRate(uint32_t instanceID) { return cSoundMgr::PlatformGetInstanceRate(instanceID); }
int GetSoundInstanceLoop(uint32_t instanceID) { return cSoundMgr::PlatformGetInstanceLoop(instanceID); }

uint32_t CreateSoundFromMemblock(uint32_t memblockID) {
  const uint32_t soundID = cSoundMgr::GetFreeID();
  if (!soundID) {
    Error("Failed to create sound from memblock - No free IDs found");
    return 0;
  }
  // This overload reports its own failures and returns nothing, so the chosen ID comes back even
  // when no sound was made; GetSoundExists tells the two cases apart.
  CreateSoundFromMemblock(soundID, memblockID);
  return soundID;
}

void CreateSoundFromMemblock(uint32_t soundID, uint32_t memblockID) {
  const cMemblock* memblock = memblockRegistry.GetItem(memblockID);
  if (!memblock) {
    ReportIDs("Failed to create sound %d from memblock %d, memblock does not exist", soundID, memblockID);
    return;
  }
  // Done before the branch, so updating and adding both see 1 or 2 channels of 8 or 16 bits, which
  // keeps the frame size ReadHeader works out at 1, 2 or 4 bytes. Whether the samples fit is left
  // to the manager, which compares the frame count with the memblock's size.
  if (!CheckSoundHeader(soundID, *memblock)) return;
  // A sound already under the ID keeps its cSoundFile and has its format and samples replaced, so
  // using a taken ID is not an error here. A new one goes through the manager's slot checks
  // instead.
  if (cSoundFile* sound = cSoundMgr::GetFile(soundID))
    cSoundMgr::UpdateFileFromMemblock(sound, memblockID, memblock->GetData(), memblock->GetSize());
  else
    cSoundMgr::AddFileFromMemblockWithID(soundID, memblock->GetData(), memblock->GetSize());
}

uint32_t CreateMemblockFromSound(uint32_t soundID) {
  // The ID is only looked up here; AddMemblock claims it in the overload below, once the sound has
  // been found.
  const uint32_t memblockID = memblockRegistry.GetFreeID(cIdRegistry<cMemblock>::kMaxID);
  if (!memblockID) {
    Error("Failed to create memblock from sound - No free IDs found");
    return 0;
  }
  CreateMemblockFromSound(memblockID, soundID);
  // Returned whether or not the overload made the memblock, so a nonzero ID alone does not show
  // that the sound existed.
  return memblockID;
}

void CreateMemblockFromSound(uint32_t memblockID, uint32_t soundID) {
  // Unlike a sound made from a memblock, an existing target is refused rather than overwritten, so
  // its contents survive.
  if (memblockRegistry.GetItem(memblockID)) {
    ReportIDs("Failed to create memblock %d from sound %d, memblock already exists", memblockID, soundID);
    return;
  }
  const cSoundFile* sound = cSoundMgr::GetFile(soundID);
  if (!sound) {
    ReportIDs("Failed to create memblock %d from sound file %d, sound does not exist", memblockID, soundID);
    return;
  }
  // Sized to exactly what WriteToMemblock fills: 4000 bytes of samples need 4012. A null from
  // AddMemblock skips the write. The samples are copied, so the memblock and the sound can then
  // change or be deleted separately.
  if (cMemblock* memblock = AddMemblock(memblockID, kSoundMemblockHeaderSize + sound->m_uDataSize))
    cSoundMgr::WriteToMemblock(sound, memblock->GetData());
}

}  // namespace zyr
