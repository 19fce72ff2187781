// The software mixer behind the XAudio2 voices: every running voice is resampled to 44.1 kHz
// stereo float and summed in creation order. One mutex guards the voices and the mix; the
// output is a function of the call sequence alone (integer cursors, fixed voice order).
#pragma once

#include <cstdint>
#include <mutex>

#include <winapi/winapi_xaudio2.h>

namespace winapi::mixer {

inline constexpr uint32_t kOutputRate = 44100;
inline constexpr uint32_t kOutputChannels = 2;

struct QueuedBuffer {
  const BYTE* data;
  uint32_t frames;
};

struct Voice {
  uint16_t channels = 2;
  uint16_t bitsPerSample = 16;
  uint32_t sampleRate = kOutputRate;
  float volume = 1.0f;
  float ratio = 1.0f;
  float maxRatio = 1.0f;
  float matrix[kOutputChannels][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};  // [destination][source]
  QueuedBuffer queue[XAUDIO2_MAX_QUEUED_BUFFERS] = {};
  uint32_t head = 0;
  uint32_t queued = 0;
  uint64_t cursor = 0;  // frames into the head buffer, 32.32 fixed point
  uint64_t step = uint64_t(1) << 32;
  bool running = false;
};

std::mutex& Lock();

// The rest are called with the lock held.
void AddVoice(Voice* voice);
void RemoveVoice(Voice* voice);
// Recomputes the cursor step from the voice's rate and ratio.
void UpdateStep(Voice& voice);
void PopBuffer(Voice& voice);
// Appends a buffer; false when 64 are queued already.
bool QueueBuffer(Voice& voice, const BYTE* data, uint32_t frames);
// Source frames still to play from the queue.
uint64_t QueuedFrames(const Voice& voice);
// Writes frames of interleaved stereo: the sum of the running voices, clipped to -1..1.
void Mix(float* out, uint32_t frames);

// The output device, opened by the mastering voice: false when SDL audio cannot be had. While
// offline audio is on (a test hook) nothing is opened and the mix runs only on request.
bool OpenOutput();
void CloseOutput();

}  // namespace winapi::mixer
