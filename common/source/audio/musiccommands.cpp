// The music file commands, over the one music manager.
#include "audio/cmusicmgr.h"
#include "zyr.h"

namespace zyr {
namespace {

void WarnDeprecated() { Warning("LoadMusic has been deprecated, use LoadMusicOGG instead"); }

}  // namespace

// The warning does not stop the load; the manager picks the ID and its result is passed straight
// back.
uint32_t LoadMusic(const char* file) {
  WarnDeprecated();
  return musicMgr.AddFile(file);
}

void LoadMusic(uint32_t musicID, const char* file) {
  WarnDeprecated();
  musicMgr.AddFileWithID(musicID, file);
}

void DeleteMusic(uint32_t musicID) { musicMgr.RemoveFile(musicID); }
int GetMusicExists(uint32_t musicID) { return musicMgr.Exists(musicID); }

// Without an ID the whole table plays in a loop, from its first file.
void PlayMusic() {
  // The scan stops at kMaxID without testing it, so an empty table and one whose sole file is at
  // kMaxID both pass kMaxID on as the file to play.
  uint32_t first = 1;
  while (first < cMusicMgr::kMaxID && !musicMgr.Exists(first)) ++first;
  musicMgr.PlatformPlay(first, true, 1, cMusicMgr::kMaxID);
}

// Start and end are both the file's own ID, which makes a range of one file.
void PlayMusic(uint32_t musicID) { musicMgr.PlatformPlay(musicID, false, musicID, musicID); }
// The count is reduced to a flag: 1 and 5 both loop, while 0 and negative values do not.
void PlayMusic(uint32_t musicID, int loop) { musicMgr.PlatformPlay(musicID, loop > 0, musicID, musicID); }
void PlayMusic(uint32_t musicID, int loop, uint32_t startID, uint32_t endID) {
  musicMgr.PlatformPlay(musicID, loop > 0, startID, endID);
}

void PauseMusic() { musicMgr.Pause(); }
void ResumeMusic() { musicMgr.Resume(); }
void StopMusic() { musicMgr.Stop(); }
uint32_t GetMusicPlaying() { return musicMgr.GetCurrentFileID(); }
float GetMusicDuration(uint32_t musicID) { return musicMgr.PlatformGetDuration(musicID); }
float GetMusicPosition() { return musicMgr.PlatformGetPosition(); }
void SeekMusic(float seconds, int mode) { musicMgr.PlatformSeek(seconds, mode); }
void SetMusicFileVolume(uint32_t musicID, int volume) { musicMgr.SetFileVolume(musicID, volume); }
void SetMusicSystemVolume(int volume) { musicMgr.PlatformSetMasterVolume(volume); }

// Null stands for the global manager. A non-null pointer must have been a cMusicMgr* before it
// became void*, since the cast cannot check it.
void HandleMusicEvents(void* manager) { (manager ? static_cast<cMusicMgr*>(manager) : &musicMgr)->HandleEvents(); }

}  // namespace zyr
