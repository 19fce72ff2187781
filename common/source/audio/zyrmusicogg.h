// Streamed Ogg Vorbis music: each music keeps its file open and decodes 64 KB blocks of 16-bit
// PCM on demand, up to three queued on its own source voice. A service thread refills every
// music's queue every 33 ms when there is more than one processor; otherwise the frame's Swap
// does it. Lock order: the global music lock before a music's own lock.
#pragma once

#include <cstdint>

#include <vorbis/vorbisfile.h>
#include <winapi/winapi_kernel.h>
#include <winapi/winapi_xaudio2.h>

#include "files/cfile.h"
#include "core/zyrstring.h"
#include "core/zyrthread.h"

namespace zyr {

// The voice of one music with its three stream buffers, filled in turn.
struct cMusicOGGVoice {
  static constexpr int kBuffers = 3;
  static constexpr uint32_t kBufferSize = 65536;

  winapi::XAUDIO2_BUFFER buffer{};
  winapi::IXAudio2SourceVoice* voice = nullptr;
  uint8_t* streamBuffers[kBuffers] = {};
  int endOfPass[kBuffers] = {};  // 1 when the block last submitted from that buffer ended a pass
  int nextBuffer = 0;
};

class ZYRMusicOGG {
 public:
  static constexpr uint32_t kPlaying = 0x2;  // also while paused
  static constexpr uint32_t kPaused = 0x4;
  static constexpr uint32_t kLastDataDecoded = 0x8;  // the block decoded last ends a pass
  static constexpr uint32_t kAppPaused = 0x10;

  ZYRMusicOGG();
  ~ZYRMusicOGG();
  ZYRMusicOGG(const ZYRMusicOGG&) = delete;
  ZYRMusicOGG& operator=(const ZYRMusicOGG&) = delete;

  bool Load(const char* file);
  void Play(int loop);
  void Pause();
  void Resume();
  void Stop();
  void Seek(float seconds, int mode);  // mode 1 relative, else absolute
  void SetLoopCount(int count);
  void SetLoopTimes(float start, float end);
  void SetVolume(int volume);
  void Reset();

  // The service may change these at any time; each is read under the music's lock.
  bool IsPlaying();
  float GetPosition();
  int GetLoopCount();
  float GetDuration() const { return m_fDuration; }

  static void SetMasterVolume(int volume);
  static void PauseAll();
  static void ResumeAll();
  static void UpdateAllBuffers();
  static void UpdateAll();
  static void DeleteAll();

  // The audio engine's side.
  void PlatformInit();
  int PlatformSubmitBuffer(int* endOfPass);
  int PlatformStart();
  void PlatformPause();
  void PlatformResume();
  void PlatformStop();
  void PlatformFlush();
  void PlatformDestroyVoice();
  void PlatformCleanUp();
  uint32_t PlatformGetBuffersQueued();
  static int PlatformGetMaxBuffers() { return cMusicOGGVoice::kBuffers; }
  void PlatformSetVolume();

  class ZYRMusicMgrOGG : public ZYRThread {
   protected:
    uint32_t Run() override;
  };
  // Made with the first music; running from then on when there is more than one processor.
  static ZYRMusicMgrOGG* g_pMusicThread;
  static int g_iMasterVolume;
  // The shared decode buffer and the bytes in it for the next submission.
  static char* g_pDecodeBuffer;
  static int g_iDecodedBytes;

  int m_iVolume = 100;
  ZYRMusicOGG* m_pPrev = nullptr;
  ZYRMusicOGG* m_pNext = nullptr;
  uint32_t m_iFlags = 0;
  int m_iLoopCount = 0;  // passes completed
  int m_iLoop = 0;       // 0 once, 1 until stopped, n > 1 n passes
  winapi::CRITICAL_SECTION m_lock{};
  OggVorbis_File* m_pOggFile = nullptr;
  cFile m_cFile;
  ZYRString m_sFile;
  winapi::WAVEFORMATEX m_fmt{};
  float m_fDuration = 0;
  int m_iTotalSamples = 0;
  float m_fPosition = 0;
  double m_fLastServiceTime = 0;
  cMusicOGGVoice* m_pVoice = nullptr;
  float m_fLoopStart = -1;
  float m_fLoopEnd = -1;
  uint8_t m_bFinished = 0;

 private:
  void UpdateBuffers();
  void StopLocked();
  // Decodes into the shared buffer; r is the last decoder call's result.
  int Decode(int bytes, long& r);
  // Releases the decoder and closes the file.
  void ClearDecoder();
};

// The global music lock, created at program start.
winapi::CRITICAL_SECTION& MusicListLock();

// The music's error and warning reports. Those of a buffer refill wait until it has released the
// music locks: a report takes the error lock and may run a callback that issues music commands.
void MusicError(const char* message);
void MusicWarning(const char* message);

}  // namespace zyr
