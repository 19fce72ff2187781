// The XAudio2 engine object and its voices, each call taken under the mixer's lock.
#include <SDL.h>

#include <algorithm>
#include <atomic>

#include <winapi/test.h>

#include "audio/xaudio2_mixer.h"

namespace winapi {
namespace {

using mixer::Voice;

// A test sets this count, and each refused submission lowers it by one.
std::atomic<int> refusedSubmits{0};  // a test hook: so many submissions fail

// Takes one refusal if any is left. A failed exchange reloads left, so racing callers never push
// the count below zero: from 2, two calls return true and the third, seeing 0, returns false.
bool RefuseSubmit() {
  int left = refusedSubmits.load();
  while (left > 0 && !refusedSubmits.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

class MasteringVoice final : public IXAudio2MasteringVoice {
 public:
  HRESULT SetVolume(float, UINT) override { return S_OK; }
  HRESULT SetOutputMatrix(IXAudio2Voice*, UINT, UINT, const float*, UINT) override { return XAUDIO2_E_INVALID_CALL; }
  void DestroyVoice() override;
};

MasteringVoice* masteringVoice = nullptr;  // one output per process

void MasteringVoice::DestroyVoice() {
  // Closed before the lock is taken: closing waits for the audio callback, which takes the same
  // mutex, so closing under the lock could deadlock.
  mixer::CloseOutput();
  std::lock_guard lock(mixer::Lock());
  masteringVoice = nullptr;
  delete this;
}

class SourceVoice final : public IXAudio2SourceVoice {
 public:
  // The caller must hold the mixer's lock, as AddVoice requires; the mutex is not recursive, so it
  // must not be taken here.
  SourceVoice(const WAVEFORMATEX& format, float maxRatio) {
    voice_.channels = format.nChannels;
    voice_.bitsPerSample = format.wBitsPerSample;
    voice_.sampleRate = format.nSamplesPerSec;
    voice_.maxRatio = maxRatio;
    // The default matrix sends source 0 to the left only, so a mono voice needs both rows of
    // column 0 set to be heard on the right too.
    if (voice_.channels == 1) {
      voice_.matrix[0][0] = 1.0f;
      voice_.matrix[1][0] = 1.0f;
    }
    // The mixer advances by the step alone: 22,050 Hz at ratio 1 gives half a source frame per
    // output frame, 2147483648 in 32.32.
    mixer::UpdateStep(voice_);
    mixer::AddVoice(&voice_);
  }

  HRESULT Start(UINT, UINT) override {
    std::lock_guard lock(mixer::Lock());
    voice_.running = true;
    return S_OK;
  }

  HRESULT Stop(UINT, UINT) override {
    std::lock_guard lock(mixer::Lock());
    voice_.running = false;
    return S_OK;
  }

  HRESULT SubmitSourceBuffer(const XAUDIO2_BUFFER* buffer, const XAUDIO2_BUFFER_WMA*) override {
    if (!buffer || (buffer->AudioBytes && !buffer->pAudioData)) return E_INVALIDARG;
    if (RefuseSubmit()) return XAUDIO2_E_INVALID_CALL;
    // The division below drops a trailing partial frame: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, queue 2 frames.
    const uint32_t frameBytes = uint32_t(voice_.channels) * voice_.bitsPerSample / 8;
    std::lock_guard lock(mixer::Lock());
    return mixer::QueueBuffer(voice_, buffer->pAudioData, buffer->AudioBytes / frameBytes) ? S_OK
                                                                                         : XAUDIO2_E_INVALID_CALL;
  }

  // The head index stays put in both cases, as new buffers are placed relative to it. A running
  // voice keeps its cursor with the head buffer; a stopped one must zero it, or the next buffer
  // would start partway in.
  HRESULT FlushSourceBuffers() override {
    std::lock_guard lock(mixer::Lock());
    if (voice_.running) {
      voice_.queued = std::min(voice_.queued, 1u);
    } else {
      voice_.queued = 0;
      voice_.cursor = 0;
    }
    return S_OK;
  }

  // BuffersQueued falls as the mixer pops played buffers; the other two fields are fixed at null
  // and 0.
  void GetState(XAUDIO2_VOICE_STATE* state, UINT) override {
    std::lock_guard lock(mixer::Lock());
    *state = {nullptr, voice_.queued, 0};
  }

  HRESULT SetFrequencyRatio(float ratio, UINT) override {
    std::lock_guard lock(mixer::Lock());
    voice_.ratio = std::clamp(ratio, XAUDIO2_MIN_FREQ_RATIO, voice_.maxRatio);
    mixer::UpdateStep(voice_);
    return S_OK;
  }

  HRESULT SetVolume(float volume, UINT) override {
    // The negated comparison refuses NaN along with negative volumes.
    if (!(volume >= 0.0f)) return E_INVALIDARG;
    std::lock_guard lock(mixer::Lock());
    voice_.volume = volume;
    return S_OK;
  }

  HRESULT SetOutputMatrix(IXAudio2Voice* destination, UINT sourceChannels, UINT destinationChannels,
                          const float* levels, UINT) override {
    if (!levels || sourceChannels != voice_.channels || destinationChannels != mixer::kOutputChannels)
      return E_INVALIDARG;
    std::lock_guard lock(mixer::Lock());
    // Null stands for the mastering voice.
    if (destination && destination != masteringVoice) return E_INVALIDARG;
    for (UINT d = 0; d < destinationChannels; ++d)
      for (UINT s = 0; s < sourceChannels; ++s) voice_.matrix[d][s] = levels[d * sourceChannels + s];
    return S_OK;
  }

  void DestroyVoice() override {
    {
      // Once the voice is removed under the lock, no mix can be reading it or its buffers, so the
      // delete needs no lock.
      std::lock_guard lock(mixer::Lock());
      mixer::RemoveVoice(&voice_);
    }
    delete this;
  }

 private:
  Voice voice_;
};

// Mix treats any size but 8 bits as 16 and any channel count but 2 as mono, so other formats must
// be stopped here. 16-bit stereo needs a block align of 4.
bool IsPlayableFormat(const WAVEFORMATEX& format) {
  return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
         (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nSamplesPerSec > 0 &&
         format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
}

class Engine final : public IXAudio2 {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IUnknown*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (!left) delete this;
    return left;
  }

  HRESULT CreateSourceVoice(IXAudio2SourceVoice** voice, const WAVEFORMATEX* format, UINT,
                            float maxFrequencyRatio, IXAudio2VoiceCallback* callback, const XAUDIO2_VOICE_SENDS*,
                            const XAUDIO2_EFFECT_CHAIN*) override {
    if (!voice) return E_POINTER;
    *voice = nullptr;
    if (callback) return XAUDIO2_E_INVALID_CALL;
    if (!format || !IsPlayableFormat(*format)) return E_INVALIDARG;
    std::lock_guard lock(mixer::Lock());
    if (!masteringVoice) return XAUDIO2_E_INVALID_CALL;
    *voice = new SourceVoice(*format, std::clamp(maxFrequencyRatio, 1.0f, XAUDIO2_MAX_FREQ_RATIO));
    return S_OK;
  }

  HRESULT CreateMasteringVoice(IXAudio2MasteringVoice** voice, UINT inputChannels, UINT inputSampleRate, UINT,
                               LPCWSTR, const XAUDIO2_EFFECT_CHAIN*, AUDIO_STREAM_CATEGORY) override {
    if (!voice) return E_POINTER;
    *voice = nullptr;
    if (inputChannels != mixer::kOutputChannels || inputSampleRate != mixer::kOutputRate) return E_INVALIDARG;
    {
      std::lock_guard lock(mixer::Lock());
      if (masteringVoice) return XAUDIO2_E_INVALID_CALL;
    }
    if (!mixer::OpenOutput()) return XAUDIO2_E_DEVICE_INVALIDATED;
    std::lock_guard lock(mixer::Lock());
    // Set only once the device is open, so after a failed open source voices are still refused.
    masteringVoice = new MasteringVoice;
    *voice = masteringVoice;
    return S_OK;
  }

 private:
  ~Engine() = default;
  std::atomic<ULONG> references_{1};
};

}  // namespace

HRESULT XAudio2Create(IXAudio2** engine, UINT, UINT) {
  if (!engine) return E_POINTER;
  *engine = new Engine;
  return S_OK;
}

void test::RefuseSourceBuffers(int count) { refusedSubmits = count; }

}  // namespace winapi
