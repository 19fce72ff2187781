// The sound manager's audio engine: XAudio2 start-up and shut-down, and one source voice per
// playing sound instance.
#include <algorithm>

#include "audio/csoundmgr.h"
#include "core/registries.h"
#include "windowscore_audio.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {

AudioEngine audioEngine;

namespace {

// The 2.7 engine class and interface, created through COM when no newer library exists.
constexpr CLSID kXAudio27Class = {0x5A508685, 0xA254, 0x4FBA, {0x9B, 0x82, 0x9A, 0x24, 0xB0, 0x03, 0x06, 0xAF}};
constexpr IID kXAudio27Interface = {0x8BCF1F58, 0x9FE7, 0x4583, {0x8A, 0xC6, 0xE2, 0xAD, 0xC4, 0x65, 0xC8, 0xBB}};

// Sets the version before anything can fail, so a failed attempt still counts as started. On
// failure the engine is left null, which the playing code takes as no sound.
void CreateFromLibrary() {
  audioEngine.version = 2;
  auto create = reinterpret_cast<decltype(&XAudio2Create)>(GetProcAddress(audioEngine.library, "XAudio2Create"));
  if (!create || FAILED(create(&audioEngine.engine, 0, XAUDIO2_ANY_PROCESSOR))) {
    audioEngine.engine = nullptr;
    Warning("Failed to create XAudio2 from DLL");
    return;
  }
  // The two output channels here are what the balance matrices rely on.
  if (FAILED(audioEngine.engine->CreateMasteringVoice(&audioEngine.masteringVoice, 2, 44100, 0, nullptr, nullptr,
                                                       AudioCategory_GameEffects))) {
    Warning("Failed to create XAudio2 Mastering Voice from DLL");
    audioEngine.engine->Release();
    audioEngine.engine = nullptr;
  }
}

// This platform's layer registers no 2.7 engine class, so the creation fails as it does on a
// machine without the runtime, and the engine goes without sound.
void CreateThroughCOM() {
  // The engine pointer stays null on this path; an object that does come back is released at once.
  audioEngine.version = 1;
  audioEngine.library = LoadLibraryA("XAudio2_7.dll");
  IUnknown* legacy = nullptr;
  CoCreateInstance(kXAudio27Class, nullptr, CLSCTX_INPROC_SERVER, kXAudio27Interface, reinterpret_cast<void**>(&legacy));
  if (legacy) legacy->Release();
  const char* text = "Failed to create XAudio2, make sure you have the \"DirectX End-User Runtime\" installed.";
  Warning(text);
  Message(text);
}

// Both volumes are percentages and multiply: a global 50 and an instance 80 give 0.5 * 0.8 = 0.4.
float VoiceVolume(int volume) { return float(cSoundMgr::m_iGlobalVolume) / 100.0f * (float(volume) / 100.0f); }

// Index 0 means no sound, so it gives null, as do indices outside the table.
cSoundFile* SoundOf(const cSoundInst* instance) {
  return instance->m_iParent > 0 && instance->m_iParent < int(cSoundMgr::kMaxSounds)
             ? cSoundMgr::m_pSounds[instance->m_iParent]
             : nullptr;
}

// Removes the instance from the list that head starts. It must be in that very list, because a
// first element is replaced by writing to head.
void Unlink(cSoundInst* instance, cSoundInst*& head) {
  if (instance->m_pPrev) instance->m_pPrev->m_pNext = instance->m_pNext;
  else head = instance->m_pNext;
  if (instance->m_pNext) instance->m_pNext->m_pPrev = instance->m_pPrev;
  instance->m_pPrev = instance->m_pNext = nullptr;
}

// Expects an instance that is in no list, since its old links are overwritten.
void PushFront(cSoundInst* instance, cSoundInst*& head) {
  instance->m_pPrev = nullptr;
  instance->m_pNext = head;
  if (head) head->m_pPrev = instance;
  head = instance;
}

// From the playing list to the free list; the caller keeps the sound's instance count.
void Recycle(cSoundInst* instance) {
  // The registry entry goes first, so the ID stops resolving before the voice is destroyed. Reset
  // leaves the list links alone, which lets Unlink work after it.
  soundInstanceRegistry.RemoveItem(instance->m_iID);
  instance->Reset();
  instance->m_iFreedAt = uint32_t(GetSeconds());
  Unlink(instance, cSoundMgr::m_pPlaying);
  PushFront(instance, cSoundMgr::m_pFree);
}

void DeleteList(cSoundInst*& head) {
  while (cSoundInst* instance = head) {
    // The head moves on before the delete, as the next pointer lives in the deleted object.
    head = instance->m_pNext;
    delete instance;
  }
}

// Starts the instance's voice on its sound; the failure's message, or null.
const char* StartVoice(cSoundInst* instance, cSoundFile* sound) {
  // The maximum ratio is fixed when the voice is created, so the full range is asked for here to
  // allow later rate changes.
  if (FAILED(audioEngine.engine->CreateSourceVoice(&instance->m_pSourceVoice, &sound->m_fmt, 0, XAUDIO2_MAX_FREQ_RATIO,
                                                   nullptr, nullptr, nullptr))) {
    instance->m_pSourceVoice = nullptr;
    return "Failed to create instance";
  }
  // XAudio2 plays the samples in place, so the sound's data must stay alive as long as the voice.
  // If this or the start fails, the voice stays in the instance and its destructor destroys it.
  if (FAILED(instance->m_pSourceVoice->SubmitSourceBuffer(&instance->m_buffer, nullptr)))
    return "Failed to submit source voice";
  // A looping sound keeps a second copy queued, so that the repeat follows without a gap.
  // PlatformUpdate tops the queue up from there.
  if (instance->m_iLoop > 0) instance->m_pSourceVoice->SubmitSourceBuffer(&instance->m_buffer, nullptr);
  instance->m_pSourceVoice->SetVolume(VoiceVolume(instance->m_iVolume), 0);
  if (FAILED(instance->m_pSourceVoice->Start(0, 0))) return "Failed to start sound";
  return nullptr;
}

}  // namespace

// Frees the voice and restores the playback defaults for reuse. The ID, volume and list links are
// kept.
void cSoundInst::Reset() {
  if (m_pSourceVoice) m_pSourceVoice->DestroyVoice();
  m_pSourceVoice = nullptr;
  m_iParent = 0;
  m_iLoop = 0;
  m_fRate = 1.0f;
  m_fBalance = 0.0f;
  m_iLoopCount = 0;
  m_buffer = {};
}

cSoundInst::~cSoundInst() {
  if (m_pSourceVoice) m_pSourceVoice->DestroyVoice();
}

void cSoundMgr::PlatformInit() {
  // Also true after a failed start-up, so nothing is retried until PlatformCleanUp sets the
  // version back to 0.
  if (audioEngine.version != 0) return;
  if (!audioEngine.comInitialised) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    audioEngine.comInitialised = true;
  }
  // The newer library is preferred; COM is used only when neither loads.
  if (!audioEngine.library) audioEngine.library = LoadLibraryA("XAudio2_9.dll");
  if (!audioEngine.library) audioEngine.library = LoadLibraryA("XAudio2_8.dll");
  if (audioEngine.library) CreateFromLibrary();
  else CreateThroughCOM();
  if (!audioEngine.engine) return;
  // Reached only with a working engine. These limits are what PlatformSetInstanceRate clamps to.
  m_fMinPlaybackRate = XAUDIO2_MIN_FREQ_RATIO;
  m_fMaxPlaybackRate = XAUDIO2_MAX_FREQ_RATIO;
}

// Returns to the state before start-up, so that a later start-up tries again.
void cSoundMgr::PlatformCleanUp() {
  // The order matters: registry entries go before the instances they point to, the source voices
  // before the mastering voice they feed, and the engine before the library that holds its code.
  soundInstanceRegistry.ClearAll();
  DeleteList(m_pPlaying);
  DeleteList(m_pFree);
  if (audioEngine.masteringVoice) audioEngine.masteringVoice->DestroyVoice();
  if (audioEngine.engine) audioEngine.engine->Release();
  if (audioEngine.library) FreeLibrary(audioEngine.library);
  if (audioEngine.comInitialised) CoUninitialize();
  audioEngine = {};
  m_fMinPlaybackRate = 1.0f;
  m_fMaxPlaybackRate = 1.0f;
}

// Returns the new instance's ID, or 0 when there is no engine, no sound or the voice fails. A loop
// of 0 plays once, 1 repeats without end, and 2 or more is the number of plays.
uint32_t cSoundMgr::PlatformPlayInstance(cSoundFile* sound, int volume, int loop) {
  if (!audioEngine.engine || !sound) return 0;
  // A recycled instance is reused before a new one is allocated.
  cSoundInst* instance = m_pFree;
  if (instance) Unlink(instance, m_pFree);
  else instance = new cSoundInst;
  instance->m_iID = soundInstanceRegistry.GetFreeID(cIdRegistry<cSoundInst>::kMaxID);
  instance->m_iParent = int(sound->m_iID);
  instance->m_iVolume = std::clamp(volume, 0, 100);
  instance->m_iLoop = std::max(loop, 0);
  instance->m_iLoopCount = 0;
  instance->m_buffer = {};
  instance->m_buffer.AudioBytes = sound->m_uDataSize;
  instance->m_buffer.pAudioData = sound->m_pRawData;
  // Only a single play is marked as the end of the stream, because looping sounds may have more
  // buffers to follow.
  instance->m_buffer.Flags = instance->m_iLoop < 1 ? XAUDIO2_END_OF_STREAM : 0;
  if (const char* failure = StartVoice(instance, sound)) {
    Error(failure);
    delete instance;
    return 0;
  }
  // Listed, registered and counted only once the voice runs, so the failure path above can simply
  // delete the instance.
  PushFront(instance, m_pPlaying);
  soundInstanceRegistry.AddItem(instance, instance->m_iID);
  ++sound->m_iInstances;
  return instance->m_iID;
}

// Has to be called regularly: it queues the repeats, retires finished instances and frees old
// spare ones.
void cSoundMgr::PlatformUpdate() {
  for (cSoundInst *instance = m_pPlaying, *next; instance; instance = next) {
    // Read beforehand, because Recycle moves the instance to the other list and changes its links.
    next = instance->m_pNext;
    XAUDIO2_VOICE_STATE state;
    instance->m_pSourceVoice->GetState(&state, XAUDIO2_VOICE_NOSAMPLESPLAYED);
    const bool repeats = instance->m_iLoop == 1;
    // A loop of 3 starts with two buffers queued. When one is left, the count becomes 1 and a
    // third is submitted; when one is left again, the count becomes 2 and nothing is added. The
    // instance is recycled once the queue is empty, after three plays.
    if (state.BuffersQueued <= 1 && (repeats || instance->m_iLoopCount + 1 < instance->m_iLoop)) {
      const int completed = instance->m_iLoopCount++;
      if (repeats || completed + 2 < instance->m_iLoop)
        instance->m_pSourceVoice->SubmitSourceBuffer(&instance->m_buffer, nullptr);
    } else if (state.BuffersQueued == 0) {
      if (cSoundFile* sound = SoundOf(instance)) --sound->m_iInstances;
      Recycle(instance);
    }
  }
  const int now = GetSeconds();
  for (cSoundInst *record = m_pFree, *next; record; record = next) {
    next = record->m_pNext;
    // Whole seconds are compared: an instance freed at 100 survives at 110 and is deleted at 111.
    if (now - int(record->m_iFreedAt) > 10) {
      Unlink(record, m_pFree);
      delete record;
    }
  }
}

void cSoundMgr::PlatformStopInstance(uint32_t instanceID) {
  cSoundInst* instance = soundInstanceRegistry.GetItem(instanceID);
  if (!instance) return;
  if (cSoundFile* sound = SoundOf(instance)) --sound->m_iInstances;
  Recycle(instance);
}

// An id of 0 stops every playing instance. The sound's count is set straight to 0, since all of
// its instances go in this same pass.
void cSoundMgr::PlatformStopInstances(uint32_t id) {
  for (cSoundInst *instance = m_pPlaying, *next; instance; instance = next) {
    next = instance->m_pNext;
    if (id && instance->m_iParent != int(id)) continue;
    if (cSoundFile* sound = SoundOf(instance)) sound->m_iInstances = 0;
    Recycle(instance);
  }
}

// Applies a changed global volume to voices already playing; each instance's own volume stays as
// it was.
void cSoundMgr::PlatformUpdateVolumes() {
  for (cSoundInst* instance = m_pPlaying; instance; instance = instance->m_pNext)
    instance->m_pSourceVoice->SetVolume(VoiceVolume(instance->m_iVolume), 0);
}

void cSoundMgr::PlatformSetInstanceVolume(uint32_t instanceID, int volume) {
  cSoundInst* instance = soundInstanceRegistry.GetItem(instanceID);
  if (!instance) return;
  instance->m_iVolume = std::clamp(volume, 0, 100);
  instance->m_pSourceVoice->SetVolume(VoiceVolume(instance->m_iVolume), 0);
}

void cSoundMgr::PlatformSetInstanceRate(uint32_t instanceID, float rate) {
  cSoundInst* instance = soundInstanceRegistry.GetItem(instanceID);
  if (!instance) return;
  // The clamped value is stored, so PlatformGetInstanceRate reports what is really used.
  instance->m_fRate = std::clamp(rate, m_fMinPlaybackRate, m_fMaxPlaybackRate);
  instance->m_pSourceVoice->SetFrequencyRatio(instance->m_fRate, 0);
}

// Balance moves a channel towards the other side: a stereo sound's left channel joins the right
// output as the balance rises above 0, and the right joins the left below 0.
void cSoundMgr::PlatformSetInstanceBalance(uint32_t instanceID, float balance) {
  cSoundInst* instance = soundInstanceRegistry.GetItem(instanceID);
  if (!instance) return;
  const float b = instance->m_fBalance = std::clamp(balance, -1.0f, 1.0f);
  const cSoundFile* sound = SoundOf(instance);
  const UINT channels = sound ? sound->m_fmt.nChannels : 1;
  if (channels == 2) {
    // The order is left to left, right to left, left to right, right to right. A balance of 0.5
    // gives {0.5, 0, 0.5, 1}: half of the left channel crosses over and the right stays whole. At
    // -0.5 it is {1, 0.5, 0, 0.5}.
    const float matrix[4] = {b < 0 ? 1.0f : 1.0f - b, b <= 0 ? -b : 0.0f, b > 0 ? b : 0.0f, b > 0 ? 1.0f : 1.0f + b};
    instance->m_pSourceVoice->SetOutputMatrix(audioEngine.masteringVoice, 2, 2, matrix, 0);
  } else {
    // One source channel feeds both outputs, so the far side is just turned down: 0.5 gives {0.5,
    // 1}. A missing sound is treated as mono.
    const float matrix[2] = {b < 0 ? 1.0f : 1.0f - b, b > 0 ? 1.0f : 1.0f + b};
    instance->m_pSourceVoice->SetOutputMatrix(audioEngine.masteringVoice, 1, 2, matrix, 0);
  }
}

int cSoundMgr::PlatformGetInstancePlaying(uint32_t instanceID) {
  // Finished and stopped instances leave the registry, so a found ID means it is still playing.
  return soundInstanceRegistry.GetItem(instanceID) ? 1 : 0;
}

int cSoundMgr::PlatformGetInstanceVolume(uint32_t instanceID) {
  const cSoundInst* instance = soundInstanceRegistry.GetItem(instanceID);
  return instance ? instance->m_iVolume : 0;
}

float cSoundMgr::PlatformGetInstanceRate(uint32_t instanceID) {
  const cSoundInst* instance = soundInstanceRegistry.GetItem(instanceID);
  return instance ? instance->m_fRate : 0.0f;
}

int cSoundMgr::PlatformGetInstanceLoop(uint32_t instanceID) {
  const cSoundInst* instance = soundInstanceRegistry.GetItem(instanceID);
  // Counts completed passes, not the loop setting; unknown IDs give 0.
  return instance ? instance->m_iLoopCount : 0;
}

}  // namespace zyr
