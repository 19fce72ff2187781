// The XAudio2 engine shared by the sound instances and the streamed music.
#pragma once

#include <winapi/winapi_xaudio2.h>

namespace zyr {

struct AudioEngine {
  int version = 0;  // 0 not started, 1 the 2.7 engine through COM, 2 a 2.8/2.9 library
  winapi::HMODULE library = nullptr;
  winapi::IXAudio2* engine = nullptr;  // null when start-up failed
  winapi::IXAudio2MasteringVoice* masteringVoice = nullptr;
  bool comInitialised = false;
};
extern AudioEngine audioEngine;

}  // namespace zyr
