// The OGG music commands: musics are registered by ID in the OGG music registry.
#include "core/registries.h"
#include "zyr.h"
#include "audio/zyrmusicogg.h"

namespace zyr {
namespace {

// The music under the ID, or null after reporting the command's message with the ID.
ZYRMusicOGG* FindMusic(uint32_t musicID, const char* missing) {
  // The message must hold exactly one %d, which takes the ID. The null still comes back after the
  // report, so callers have to test it.
  ZYRMusicOGG* music = musicOGGRegistry.GetItem(musicID);
  if (!music) {
    ZYRString message;
    message.Format(missing, int(musicID));
    Error(message.GetStr());
  }
  return music;
}

}  // namespace

uint32_t LoadMusicOGG(const char* file) {
  // 0 means that no ID is free, which works because 0 is not a valid music ID.
  const uint32_t musicID = musicOGGRegistry.GetFreeID(cIdRegistry<ZYRMusicOGG>::kMaxID);
  if (!musicID) {
    Error("Failed to load OGG music - No free IDs found");
    return 0;
  }
  LoadMusicOGG(musicID, file);
  // The overload with an ID returns nothing, so looking the ID up again is how a failed load is
  // noticed. The caller gets 0 then, and the ID stays free.
  return musicOGGRegistry.GetItem(musicID) ? musicID : 0;
}

void LoadMusicOGG(uint32_t musicID, const char* file) {
  if (!musicID) {
    Error("Failed to load music 0, ID must be greater than 0");
    return;
  }
  // Tested before anything is allocated or read, so a taken ID leaves the music registered there
  // untouched.
  if (musicOGGRegistry.GetItem(musicID)) {
    ZYRString message("Failed to load music ");
    message.AppendInt(int(musicID));
    message.Append(" - ID already exists");
    Error(message.GetStr());
    return;
  }
  auto* music = new ZYRMusicOGG;
  // Load runs on an unregistered music, so a failure can simply delete it and no other command can
  // find one that is half loaded. No message is added here.
  if (!music->Load(file)) {
    delete music;
    return;
  }
  // From here the registry holds the music until DeleteMusicOGG takes it out and deletes it.
  musicOGGRegistry.AddItem(music, musicID);
}

// RemoveItem hands the music back and the delete destroys it. Deleting null does nothing, so no
// message is given here for an ID without a music, unlike the commands that use FindMusic.
void DeleteMusicOGG(uint32_t musicID) { delete musicOGGRegistry.RemoveItem(musicID); }

// Looks in the registry directly because FindMusic would report an error, and asking about an
// absent music is not one.
int GetMusicExistsOGG(uint32_t musicID) { return musicOGGRegistry.GetItem(musicID) ? 1 : 0; }

void PlayMusicOGG(uint32_t musicID, int loop) {
  if (ZYRMusicOGG* music = FindMusic(musicID, "Failed to play music - music %d does not exist")) music->Play(loop);
}

void PauseMusicOGG(uint32_t musicID) {
  if (ZYRMusicOGG* music = FindMusic(musicID, "Failed to pause music - music %d does not exist")) music->Pause();
}

void ResumeMusicOGG(uint32_t musicID) {
  if (ZYRMusicOGG* music = FindMusic(musicID, "Failed to resume music - music %d does not exist")) music->Resume();
}

void StopMusicOGG(uint32_t musicID) {
  if (ZYRMusicOGG* music = FindMusic(musicID, "Failed to stop music - music %d does not exist")) music->Stop();
}

int GetMusicPlayingOGG(uint32_t musicID) {
  ZYRMusicOGG* music = FindMusic(musicID, "Failed to get music playing - music %d does not exist");
  // A missing music is reported and then gives 0, the same answer as a music that exists but is
  // not playing.
  return music && music->IsPlaying() ? 1 : 0;
}

float GetMusicDurationOGG(uint32_t musicID) {
  ZYRMusicOGG* music = FindMusic(musicID, "Failed to get music duration - music %d does not exist");
  // The 0 for a missing music comes with an error report, which is what tells it from a real
  // value.
  return music ? music->GetDuration() : 0.0f;
}

float GetMusicPositionOGG(uint32_t musicID) {
  ZYRMusicOGG* music = FindMusic(musicID, "Failed to get music position - music %d does not exist");
  return music ? music->GetPosition() : 0.0f;
}

int GetMusicLoopCountOGG(uint32_t musicID) {
  ZYRMusicOGG* music = FindMusic(musicID, "Failed to get music loop count - music %d does not exist");
  return music ? music->GetLoopCount() : 0;
}

void SeekMusicOGG(uint32_t musicID, float seconds, int mode) {
  if (ZYRMusicOGG* music = FindMusic(musicID, "Failed to seek music - music %d does not exist"))
    music->Seek(seconds, mode);
}

void SetMusicLoopCountOGG(uint32_t musicID, int loop) {
  if (ZYRMusicOGG* music = FindMusic(musicID, "Failed to set music loop count - music %d does not exist"))
    music->SetLoopCount(loop);
}

void SetMusicLoopTimesOGG(uint32_t musicID, float startSeconds, float endSeconds) {
  if (ZYRMusicOGG* music = FindMusic(musicID, "Failed to set music loop time - music %d does not exist"))
    music->SetLoopTimes(startSeconds, endSeconds);
}

void SetMusicVolumeOGG(uint32_t musicID, int volume) {
  if (ZYRMusicOGG* music = FindMusic(musicID, "Failed to set music volume - music %d does not exist"))
    music->SetVolume(volume);
}

// A static setting, so it needs no music ID and can be called before a music is loaded.
void SetMusicSystemVolumeOGG(int volume) { ZYRMusicOGG::SetMasterVolume(volume); }

}  // namespace zyr
