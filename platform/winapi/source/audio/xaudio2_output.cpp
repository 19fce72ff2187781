// The mixer's output: an SDL audio device of 44.1 kHz stereo float whose callback runs the mix,
// or, offline, nothing but the test's own requests.
#include <SDL.h>

#include <atomic>

#include <winapi/test.h>

#include "audio/xaudio2_mixer.h"

namespace winapi::mixer {
namespace {

std::atomic<bool> offline{false};
SDL_AudioDeviceID device = 0;

void Fill(void*, Uint8* stream, int bytes) {
  std::lock_guard lock(Lock());
  Mix(reinterpret_cast<float*>(stream), uint32_t(bytes) / (kOutputChannels * sizeof(float)));
}

}  // namespace

bool OpenOutput() {
  if (offline) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = int(kOutputRate);
  wanted.format = AUDIO_F32SYS;
  wanted.channels = uint8_t(kOutputChannels);
  wanted.samples = 1024;
  wanted.callback = Fill;
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (!device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void CloseOutput() {
  if (!device) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace winapi::mixer

namespace winapi::test {

void UseOfflineAudio(bool on) { mixer::offline = on; }

void RenderAudio(float* out, uint32_t frames) {
  std::lock_guard lock(mixer::Lock());
  mixer::Mix(out, frames);
}

}  // namespace winapi::test
