// XAudio2 2.9: the engine object, its mastering voice and source voices, over the layer's
// software mixer (44.1 kHz stereo float) played through SDL audio. No voice callbacks: the
// engine polls GetState.
#pragma once

#include "winapi_com.h"
#include "winapi_types.h"

namespace winapi {

inline constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};

inline constexpr UINT XAUDIO2_END_OF_STREAM = 0x40;
inline constexpr UINT XAUDIO2_VOICE_NOSAMPLESPLAYED = 0x100;
inline constexpr UINT XAUDIO2_ANY_PROCESSOR = 0xFFFFFFFF;
inline constexpr UINT XAUDIO2_MAX_QUEUED_BUFFERS = 64;
inline constexpr float XAUDIO2_MAX_FREQ_RATIO = 1024.0f;
inline constexpr float XAUDIO2_MIN_FREQ_RATIO = 1.0f / 1024.0f;
inline constexpr HRESULT XAUDIO2_E_INVALID_CALL = HRESULT(0x88960001);
inline constexpr HRESULT XAUDIO2_E_DEVICE_INVALIDATED = HRESULT(0x88960004);

enum AUDIO_STREAM_CATEGORY { AudioCategory_Other = 0, AudioCategory_GameEffects = 6 };

// Only Flags, AudioBytes and pAudioData are honoured; the data is read in place until the
// buffer has played, been flushed or its voice destroyed.
struct XAUDIO2_BUFFER {
  UINT Flags;
  UINT AudioBytes;
  const BYTE* pAudioData;
  UINT PlayBegin;
  UINT PlayLength;
  UINT LoopBegin;
  UINT LoopLength;
  UINT LoopCount;
  void* pContext;
};

struct XAUDIO2_VOICE_STATE {
  void* pCurrentBufferContext;
  UINT BuffersQueued;  // buffers not fully played, the playing one included
  ULONGLONG SamplesPlayed;
};

struct XAUDIO2_BUFFER_WMA;
struct XAUDIO2_EFFECT_CHAIN;
struct XAUDIO2_VOICE_SENDS;
class IXAudio2VoiceCallback;

class IXAudio2Voice {
 public:
  virtual HRESULT SetVolume(float volume, UINT operationSet) = 0;
  // destinationChannels rows of sourceChannels levels; the destination is the mastering voice.
  virtual HRESULT SetOutputMatrix(IXAudio2Voice* destination, UINT sourceChannels, UINT destinationChannels,
                                  const float* levelMatrix, UINT operationSet) = 0;
  virtual void DestroyVoice() = 0;

 protected:
  ~IXAudio2Voice() = default;
};

class IXAudio2SourceVoice : public IXAudio2Voice {
 public:
  virtual HRESULT Start(UINT flags, UINT operationSet) = 0;
  // Keeps the queue and the position.
  virtual HRESULT Stop(UINT flags, UINT operationSet) = 0;
  // At most 64 queued; the same buffer may be queued more than once.
  virtual HRESULT SubmitSourceBuffer(const XAUDIO2_BUFFER* buffer, const XAUDIO2_BUFFER_WMA* wma) = 0;
  // A running voice keeps the buffer it is playing; a stopped one loses every buffer and its position.
  virtual HRESULT FlushSourceBuffers() = 0;
  virtual void GetState(XAUDIO2_VOICE_STATE* state, UINT flags) = 0;
  // Clamped to 1/1024 .. the voice's maximum ratio.
  virtual HRESULT SetFrequencyRatio(float ratio, UINT operationSet) = 0;

 protected:
  ~IXAudio2SourceVoice() = default;
};

class IXAudio2MasteringVoice : public IXAudio2Voice {
 protected:
  ~IXAudio2MasteringVoice() = default;
};

class IXAudio2 : public IUnknown {
 public:
  // PCM only: 1 or 2 channels, 8-bit unsigned or 16-bit little-endian, any rate.
  virtual HRESULT CreateSourceVoice(IXAudio2SourceVoice** voice, const WAVEFORMATEX* format, UINT flags,
                                    float maxFrequencyRatio, IXAudio2VoiceCallback* callback,
                                    const XAUDIO2_VOICE_SENDS* sends, const XAUDIO2_EFFECT_CHAIN* effects) = 0;
  // Opens the output device: 2 channels at 44,100 Hz only.
  virtual HRESULT CreateMasteringVoice(IXAudio2MasteringVoice** voice, UINT inputChannels, UINT inputSampleRate,
                                       UINT flags, LPCWSTR deviceID, const XAUDIO2_EFFECT_CHAIN* effects,
                                       AUDIO_STREAM_CATEGORY category) = 0;

 protected:
  ~IXAudio2() = default;
};

// The export of "XAudio2_9.dll".
HRESULT XAudio2Create(IXAudio2** engine, UINT flags, UINT processor);

}  // namespace winapi
