// The sound manager: sound effects held whole as PCM in a table of 300 slots (sound IDs
// 1..299), and the instances that play them, each on its own XAudio2 source voice. Everything
// here runs on the main thread.
#pragma once

#include <cstdint>

#include <winapi/winapi_xaudio2.h>

#include "core/zyrstring.h"

namespace zyr {

// The size of a sound memblock's header, which its samples follow.
inline constexpr uint32_t kSoundMemblockHeaderSize = 12;

class cSoundFile {
 public:
  cSoundFile(uint32_t id, const char* name) : m_iID(id), m_sFile(name) {}
  ~cSoundFile() { delete[] m_pRawData; }
  cSoundFile(const cSoundFile&) = delete;
  cSoundFile& operator=(const cSoundFile&) = delete;

  uint32_t m_iID;
  ZYRString m_sFile;  // as given, "\" turned into "/"; "Memblock" for a sound made from one
  uint8_t* m_pRawData = nullptr;
  uint32_t m_uDataSize = 0;
  winapi::WAVEFORMATEX m_fmt{};
  uint32_t m_iInstances = 0;  // instances of this sound on the playing list
};

// One play of a sound; recycled through the manager's free list.
class cSoundInst {
 public:
  cSoundInst() = default;
  ~cSoundInst();
  cSoundInst(const cSoundInst&) = delete;
  cSoundInst& operator=(const cSoundInst&) = delete;

  // Destroys the voice and returns to the free-list state; the volume is kept.
  void Reset();

  uint32_t m_iID = 0;
  uint32_t m_iFreedAt = 0;  // whole seconds of the engine clock when it went to the free list
  int32_t m_iParent = 0;    // sound ID
  int32_t m_iVolume = 100;
  int32_t m_iLoop = 0;  // 0 once, 1 until stopped, n > 1 n passes in all
  float m_fRate = 1.0f;
  float m_fBalance = 0.0f;
  int32_t m_iLoopCount = 0;  // passes completed
  winapi::XAUDIO2_BUFFER m_buffer{};
  winapi::IXAudio2SourceVoice* m_pSourceVoice = nullptr;
  cSoundInst* m_pPrev = nullptr;
  cSoundInst* m_pNext = nullptr;
};

class cSoundMgr {
 public:
  static constexpr uint32_t kMaxSounds = 300;  // slot 0 is never used
  static constexpr int kLastID = int(kMaxSounds) - 1;

  static void Init();
  static void Update();

  // The free-ID forms return the ID they chose even when the load then fails.
  static uint32_t AddFile(const char* file);
  static void AddFileWithID(uint32_t id, const char* file);
  static uint32_t AddOGGFile(const char* file);
  static void AddOGGFileWithID(uint32_t id, const char* file);
  static uint32_t AddFileFromMemblock(const uint8_t* memblock, uint32_t size);
  static void AddFileFromMemblockWithID(uint32_t id, const uint8_t* memblock, uint32_t size);
  // Replaces an existing sound's format and samples with a memblock's; its instances stop first.
  static void UpdateFileFromMemblock(cSoundFile* sound, uint32_t memblockID, const uint8_t* memblock, uint32_t size);
  // The sound-to-memblock layout: 12 header bytes, then the samples.
  static void WriteToMemblock(const cSoundFile* sound, uint8_t* memblock);

  static uint32_t GetFreeID();
  static cSoundFile* GetFile(uint32_t id);
  static int Exists(uint32_t id);
  static uint32_t CountInstances(uint32_t id);
  static void SaveFile(uint32_t id, const char* file);
  static void DeleteFile(uint32_t id);  // 0 deletes every sound

  static uint32_t PlayInstance(uint32_t id, int volume, int loop);
  static void StopInstances(uint32_t id);  // 0 stops every sound
  static void SetMasterVolume(int volume);
  static int GetMasterVolume() { return m_iGlobalVolume; }
  static float GetMinRate() { return m_fMinPlaybackRate; }
  static float GetMaxRate() { return m_fMaxPlaybackRate; }

  // The audio engine's side.
  static void PlatformInit();
  static void PlatformCleanUp();
  static uint32_t PlatformPlayInstance(cSoundFile* sound, int volume, int loop);
  static void PlatformUpdate();
  static void PlatformStopInstances(uint32_t id);
  static void PlatformStopInstance(uint32_t instanceID);
  static void PlatformUpdateVolumes();
  static void PlatformSetInstanceVolume(uint32_t instanceID, int volume);
  static void PlatformSetInstanceRate(uint32_t instanceID, float rate);
  static void PlatformSetInstanceBalance(uint32_t instanceID, float balance);
  static int PlatformGetInstancePlaying(uint32_t instanceID);
  static int PlatformGetInstanceVolume(uint32_t instanceID);
  static float PlatformGetInstanceRate(uint32_t instanceID);
  static int PlatformGetInstanceLoop(uint32_t instanceID);

  static cSoundFile* m_pSounds[kMaxSounds];
  static cSoundInst* m_pPlaying;  // head of the playing list
  static cSoundInst* m_pFree;     // head of the free list
  static int m_iGlobalVolume;
  static float m_fMinPlaybackRate;
  static float m_fMaxPlaybackRate;

 private:
  // Reserves a free ID for a loader, or reports failure (message prefix given) and returns 0.
  static uint32_t IssueID(const char* failure);
  // The slot checks every loader makes, each failure reported after its prefix; true when id
  // may take a new sound.
  static bool CanTake(uint32_t id, const char* rangePrefix, const char* takenPrefix);

  static int m_iLastID;
};

// The PCM block of a sound read from an Ogg Vorbis file; false (reported) when it cannot be read.
bool ReadOGGSound(const char* path, cSoundFile& sound);

}  // namespace zyr
