// The older music files: up to 49 file names in slots 1..49, played one at a time through the
// platform's media graph, a range of slots in order, once or looping. The graph's completion
// reaches the main window, whose procedure hands it to HandleEvents. Main thread only.
#pragma once

#include <cstdint>

#include "core/zyrstring.h"

namespace zyr {

class cMusicFile {
 public:
  cMusicFile(uint32_t id, const char* file) : m_iID(id), m_sFile(file) {}

  uint32_t m_iID;
  ZYRString m_sFile;  // resolved at load time, or as given when it was not found
  int m_iVolume = 100;
};

class cMusicMgr {
 public:
  static constexpr uint32_t kMaxID = 49;

  cMusicMgr() = default;
  ~cMusicMgr() { ClearAll(); }
  cMusicMgr(const cMusicMgr&) = delete;
  cMusicMgr& operator=(const cMusicMgr&) = delete;

  // Frees every slot's record (a current one among them is forgotten first).
  void ClearAll();
  uint32_t AddFile(const char* file);
  void AddFileWithID(uint32_t id, const char* file);
  void RemoveFile(uint32_t id);
  int Exists(uint32_t id) const;
  void SetFileVolume(uint32_t id, int volume);
  uint32_t GetCurrentFileID() const;
  void Pause();
  void Resume();
  void Stop();

  void PlatformPlay(uint32_t id, bool loop, uint32_t start, uint32_t end);
  bool PlatformLoad(uint32_t id);
  float PlatformGetDuration(uint32_t id);
  float PlatformGetPosition();
  void PlatformSeek(float seconds, int mode);
  void PlatformSetMasterVolume(int volume);
  void HandleEvents();

  cMusicFile* m_pFiles[kMaxID + 1] = {};
  uint32_t m_iStartID = 0;
  uint32_t m_iEndID = 0;
  bool m_bLoop = true;
  int m_iMasterVolume = 100;

 private:
  // The current file when it is one of this manager's slots, else null.
  cMusicFile* Current() const;
  // The first slot from `from` to `to` that holds a file, or 0.
  uint32_t FirstFile(uint32_t from, uint32_t to) const;
  // The playlist's step after the current file completed.
  void PlayNext();
};

extern cMusicMgr musicMgr;

// The graph volume, in hundredths of a decibel, of a manager volume and a file volume (0..100).
int32_t MusicGraphVolume(int managerVolume, int fileVolume);

}  // namespace zyr
