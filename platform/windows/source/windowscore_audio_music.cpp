// The streamed music's audio engine side: one source voice per music and its three stream
// buffers. Called with the music's own lock held.
#include <cstring>

#include "windowscore_audio.h"
#include "zyr.h"
#include "audio/zyrmusicogg.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {

// The buffers are allocated once and outlive the voice, so a call after PlatformDestroyVoice only
// makes a new voice. Without an engine the music has buffers but stays silent.
void ZYRMusicOGG::PlatformInit() {
  if (!m_pVoice) {
    m_pVoice = new cMusicOGGVoice;
    for (uint8_t*& buffer : m_pVoice->streamBuffers) buffer = new uint8_t[cMusicOGGVoice::kBufferSize];
  }
  if (!audioEngine.engine) return;
  if (FAILED(audioEngine.engine->CreateSourceVoice(&m_pVoice->voice, &m_fmt, 0, XAUDIO2_MAX_FREQ_RATIO, nullptr,
                                                   nullptr, nullptr))) {
    m_pVoice->voice = nullptr;
    Error("Failed to create music source voice");
    return;
  }
  PlatformSetVolume();
}

// Copies the decoded block into the next buffer of the ring and queues it. XAudio2 reads that
// memory in place, so the buffer's previous contents must have finished playing before this is
// called.
int ZYRMusicOGG::PlatformSubmitBuffer(int* endOfPass) {
  if (!audioEngine.engine || !m_pVoice || !m_pVoice->voice) return 0;
  cMusicOGGVoice& voice = *m_pVoice;
  const int n = voice.nextBuffer;
  // Reports the mark left by the buffer's previous use, telling the caller that a pass ended with
  // it. It must be read before the mark is cleared.
  if (endOfPass) *endOfPass = voice.endOfPass[n];
  std::memcpy(voice.streamBuffers[n], g_pDecodeBuffer, size_t(g_iDecodedBytes));
  voice.endOfPass[n] = 0;
  voice.buffer.Flags = 0;
  voice.buffer.AudioBytes = UINT(g_iDecodedBytes);
  voice.buffer.pAudioData = voice.streamBuffers[n];
  if (m_iFlags & kLastDataDecoded) {
    voice.endOfPass[n] = 1;
    // A loop of 1 never ends the stream. With a loop of 3, the third pass arrives with a count of
    // 2, and 2 + 1 >= 3 marks the end.
    if (m_iLoop != 1 && m_iLoopCount + 1 >= m_iLoop) voice.buffer.Flags = XAUDIO2_END_OF_STREAM;
  }
  voice.nextBuffer = (n + 1) % cMusicOGGVoice::kBuffers;
  if (FAILED(voice.voice->SubmitSourceBuffer(&voice.buffer, nullptr))) {
    MusicError("Failed to submit music source voice");
    return 0;
  }
  return 1;
}

int ZYRMusicOGG::PlatformStart() {
  if (!m_pVoice || !m_pVoice->voice || FAILED(m_pVoice->voice->Start(0, 0))) {
    Error("Failed to start sound");
    return 0;
  }
  return 1;
}

void ZYRMusicOGG::PlatformPause() {
  // Stopping keeps the queued buffers, so PlatformResume goes on from the same place.
  if (m_pVoice && m_pVoice->voice) m_pVoice->voice->Stop(0, 0);
}

void ZYRMusicOGG::PlatformResume() {
  if (m_pVoice && m_pVoice->voice) m_pVoice->voice->Start(0, 0);
}

void ZYRMusicOGG::PlatformStop() {
  if (!m_pVoice) return;
  if (m_pVoice->voice) {
    m_pVoice->voice->Stop(0, 0);
    // Flushed after the stop, because a running voice would keep the buffer it is playing. The
    // ring then starts again at buffer 0.
    m_pVoice->voice->FlushSourceBuffers();
  }
  std::memset(m_pVoice->endOfPass, 0, sizeof m_pVoice->endOfPass);
  m_pVoice->nextBuffer = 0;
}

void ZYRMusicOGG::PlatformFlush() { PlatformStop(); }

void ZYRMusicOGG::PlatformDestroyVoice() {
  if (!m_pVoice) return;
  if (m_pVoice->voice) m_pVoice->voice->DestroyVoice();
  m_pVoice->voice = nullptr;
  std::memset(m_pVoice->endOfPass, 0, sizeof m_pVoice->endOfPass);
  m_pVoice->nextBuffer = 0;
}

void ZYRMusicOGG::PlatformCleanUp() {
  if (!m_pVoice) return;
  // The voice goes first, as it may still be reading the buffers deleted next.
  PlatformDestroyVoice();
  for (uint8_t* buffer : m_pVoice->streamBuffers) delete[] buffer;
  delete m_pVoice;
  m_pVoice = nullptr;
}

uint32_t ZYRMusicOGG::PlatformGetBuffersQueued() {
  if (!m_pVoice || !m_pVoice->voice) return 0;
  XAUDIO2_VOICE_STATE state;
  m_pVoice->voice->GetState(&state, XAUDIO2_VOICE_NOSAMPLESPLAYED);
  return state.BuffersQueued;
}

void ZYRMusicOGG::PlatformSetVolume() {
  // Both volumes are percentages: 80 * 50 / 10000 = 0.4.
  if (m_pVoice && m_pVoice->voice) m_pVoice->voice->SetVolume(float(m_iVolume * g_iMasterVolume) / 10000.0f, 0);
}

}  // namespace zyr
