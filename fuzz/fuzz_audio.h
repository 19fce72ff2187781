// What the sound fuzz targets share: the engine without graphics, its errors only recorded, and
// the mix rendered offline, so that no device plays.
#pragma once

#include <winapi/test.h>

#include "fuzz_engine.h"

namespace zyrfuzz {

inline void StartOfflineAudio() {
  static const bool started = [] {
    Engine();
    winapi::test::UseOfflineAudio();
    zyr::InitWithoutGraphics();
    zyr::SetErrorMode(0);
    return true;
  }();
  (void)started;
}

// Renders 1,024 frames of the mix.
inline void Mix() {
  static float out[2 * 1024];
  winapi::test::RenderAudio(out, 1024);
}

}  // namespace zyrfuzz
