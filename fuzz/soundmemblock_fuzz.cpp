// Sound memblocks through CreateSoundFromMemblock: the input is the memblock (channels, bits per
// sample, rate, frame count, samples). A sound made is played and mixed, read back into a
// memblock, and replaced in place by the same input. The mix is rendered offline.
#include <cstdint>
#include <cstring>

#include "core/registries.h"
#include "files/cmemblock.h"
#include "fuzz_audio.h"

namespace {

uint32_t InputMemblock(const uint8_t* data, size_t size) {
  const uint32_t memblock = zyr::CreateMemblock(uint32_t(size));
  if (zyr::cMemblock* block = zyr::memblockRegistry.GetItem(memblock); block && size)
    std::memcpy(block->GetData(), data, size);
  return memblock;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::StartOfflineAudio();
  if (!size) return 0;
  const uint32_t memblock = InputMemblock(data, size);
  const uint32_t sound = zyr::CreateSoundFromMemblock(memblock);
  if (zyr::GetSoundExists(sound)) {
    zyr::PlaySound(sound, 70, 1);
    zyrfuzz::Mix();
    zyr::DeleteMemblock(zyr::CreateMemblockFromSound(sound));
    zyr::CreateSoundFromMemblock(sound, memblock);
    zyrfuzz::Mix();
  }
  zyr::DeleteSound(sound);
  zyr::DeleteMemblock(memblock);
  return 0;
}
