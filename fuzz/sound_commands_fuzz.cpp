// Sounds and OGG music through the commands, as a game uses them: the input is loaded as a WAV
// sound and as an OGG sound, each played, mixed, saved and loaded back, and as OGG music played
// and mixed while its buffers are refilled. The mix is rendered offline: no device plays.
#include <cstdint>

#include "audio/zyrmusicogg.h"
#include "fuzz_audio.h"
#include "vorbis_leak.h"

using zyrfuzz::Mix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::StartOfflineAudio();
  zyrfuzz::WriteInput("input.wav", data, size);
  zyrfuzz::WriteInput("input.ogg", data, size);
  for (const uint32_t sound : {zyr::LoadSound("input.wav"), zyr::LoadSoundOGG("input.ogg")}) {
    if (!sound) continue;
    zyr::PlaySound(sound, 80, 1);
    Mix();
    zyr::SaveSound(sound, "saved.wav");
    zyr::DeleteSound(sound);
    if (const uint32_t back = zyr::LoadSound("saved.wav")) {
      zyr::PlaySound(back);
      Mix();
      zyr::DeleteSound(back);
    }
  }
  if (const uint32_t music = zyr::LoadMusicOGG("input.ogg")) {
    zyr::PlayMusicOGG(music, 1);
    for (int frame = 0; frame < 4; ++frame) {
      Mix();
      zyr::ZYRMusicOGG::UpdateAll();  // what every frame does
    }
    zyr::DeleteMusicOGG(music);
  }
  return 0;
}
