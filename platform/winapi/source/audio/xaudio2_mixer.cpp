// The mix: linear interpolation at each voice's 32.32 cursor, then the voice's output matrix
// and volume, out[d] += volume * sum of m[d][s] * sample[s].
#include "audio/xaudio2_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace winapi::mixer {
namespace {

// Never destroyed: the device's thread may still mix while the process exits.
std::vector<Voice*>& voices = *new std::vector<Voice*>;  // creation order

constexpr float kFraction = 1.0f / 4294967296.0f;

template <int Bits>
float Sample(const BYTE* frame, int channel);

template <>
float Sample<8>(const BYTE* frame, int channel) {
  return float(int(frame[channel]) - 128) * (1.0f / 128.0f);
}

template <>
float Sample<16>(const BYTE* frame, int channel) {
  int16_t value;
  std::memcpy(&value, frame + 2 * channel, 2);
  return float(value) * (1.0f / 32768.0f);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// One output frame from the source frame at `from` and the one after it at `to`.
template <int Bits, int Channels>
void MixFrame(const Voice& voice, const BYTE* from, const BYTE* to, float t, float* out) {
  const float s0 = Lerp(Sample<Bits>(from, 0), Sample<Bits>(to, 0), t);
  if constexpr (Channels == 1) {
    out[0] += voice.volume * (voice.matrix[0][0] * s0);
    out[1] += voice.volume * (voice.matrix[1][0] * s0);
  } else {
    const float s1 = Lerp(Sample<Bits>(from, 1), Sample<Bits>(to, 1), t);
    out[0] += voice.volume * (voice.matrix[0][0] * s0 + voice.matrix[0][1] * s1);
    out[1] += voice.volume * (voice.matrix[1][0] * s0 + voice.matrix[1][1] * s1);
  }
}

// Drops the buffers the cursor has passed; false when the queue ran dry (the cursor restarts
// at the beginning of whatever is queued next).
bool SkipPlayedBuffers(Voice& voice) {
  while (voice.queued && (voice.cursor >> 32) >= voice.queue[voice.head].frames) {
    voice.cursor -= uint64_t(voice.queue[voice.head].frames) << 32;
    PopBuffer(voice);
  }
  if (voice.queued) return true;
  voice.cursor = 0;
  return false;
}

template <int Bits, int Channels>
void MixVoice(Voice& voice, float* out, uint32_t frames) {
  constexpr size_t kFrameBytes = size_t(Bits / 8 * Channels);
  uint32_t n = 0;
  while (n < frames && SkipPlayedBuffers(voice)) {
    const QueuedBuffer& buffer = voice.queue[voice.head];
    // While the cursor is below the last frame, both frames of the interpolation lie in this buffer.
    const uint64_t lastFrame = uint64_t(buffer.frames - 1) << 32;
    for (; n < frames && voice.cursor < lastFrame; ++n, voice.cursor += voice.step) {
      const BYTE* from = buffer.data + size_t(voice.cursor >> 32) * kFrameBytes;
      MixFrame<Bits, Channels>(voice, from, from + kFrameBytes, float(uint32_t(voice.cursor)) * kFraction,
                               out + 2 * n);
    }
    if (n == frames || voice.cursor >= lastFrame + (uint64_t(1) << 32)) continue;
    // The last frame leads into the next queued buffer, or is held when none follows.
    const BYTE* from = buffer.data + size_t(buffer.frames - 1) * kFrameBytes;
    const QueuedBuffer& next = voice.queue[(voice.head + 1) % XAUDIO2_MAX_QUEUED_BUFFERS];
    const BYTE* to = voice.queued > 1 && next.frames ? next.data : from;
    MixFrame<Bits, Channels>(voice, from, to, float(uint32_t(voice.cursor)) * kFraction, out + 2 * n);
    ++n;
    voice.cursor += voice.step;
  }
  // A buffer counts as queued until its last frame has played, and no longer.
  SkipPlayedBuffers(voice);
}

}  // namespace

std::mutex& Lock() {
  static std::mutex& mutex = *new std::mutex;
  return mutex;
}

void AddVoice(Voice* voice) { voices.push_back(voice); }

void RemoveVoice(Voice* voice) { voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end()); }

void UpdateStep(Voice& voice) {
  voice.step = uint64_t(std::llround(double(voice.sampleRate) * double(voice.ratio) * 4294967296.0 / kOutputRate));
}

void PopBuffer(Voice& voice) {
  voice.head = (voice.head + 1) % XAUDIO2_MAX_QUEUED_BUFFERS;
  --voice.queued;
}

bool QueueBuffer(Voice& voice, const BYTE* data, uint32_t frames) {
  if (voice.queued == XAUDIO2_MAX_QUEUED_BUFFERS) return false;
  voice.queue[(voice.head + voice.queued) % XAUDIO2_MAX_QUEUED_BUFFERS] = {data, frames};
  ++voice.queued;
  return true;
}

uint64_t QueuedFrames(const Voice& voice) {
  uint64_t frames = 0;
  for (uint32_t i = 0; i < voice.queued; ++i) frames += voice.queue[(voice.head + i) % XAUDIO2_MAX_QUEUED_BUFFERS].frames;
  return frames - std::min(frames, voice.cursor >> 32);
}

void Mix(float* out, uint32_t frames) {
  std::fill(out, out + size_t(frames) * kOutputChannels, 0.0f);
  for (Voice* voice : voices) {
    if (!voice->running) continue;
    const bool stereo = voice->channels == 2;
    if (voice->bitsPerSample == 8) {
      if (stereo) MixVoice<8, 2>(*voice, out, frames);
      else MixVoice<8, 1>(*voice, out, frames);
    } else {
      if (stereo) MixVoice<16, 2>(*voice, out, frames);
      else MixVoice<16, 1>(*voice, out, frames);
    }
  }
  for (float* sample = out; sample < out + size_t(frames) * kOutputChannels; ++sample)
    *sample = std::clamp(*sample, -1.0f, 1.0f);
}

}  // namespace winapi::mixer
