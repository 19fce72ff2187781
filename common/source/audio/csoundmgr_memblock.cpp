// Sounds and memblocks: a 12-byte header (channels u16, bits per sample u16, samples per
// second i32, frame count u32) followed by the samples.
#include <cstring>

#include "audio/csoundmgr.h"
#include "zyr.h"

namespace zyr {
namespace {

struct MemblockFormat {
  winapi::WAVEFORMATEX format;
  uint64_t dataSize;
};

uint32_t ReadLittle32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The format a memblock's header describes; a memblock too short for its header describes no data
// it could hold.
MemblockFormat ReadHeader(const uint8_t* memblock, uint32_t size) {
  // 2^40 bytes is more than any uint32_t size, so HoldsData rejects the memblock and the empty
  // format goes unused.
  if (size < kSoundMemblockHeaderSize) return {{}, uint64_t(1) << 40};
  const uint16_t channels = uint16_t(memblock[0] | memblock[1] << 8);
  const uint16_t bits = uint16_t(memblock[2] | memblock[3] << 8);
  const uint32_t rate = ReadLittle32(memblock + 4);
  // Stereo 16-bit gives 2 * (16 / 8) = 4 bytes a frame; at 44100 Hz that is 176400 bytes a second,
  // and 1000 frames make a dataSize of 4000.
  const uint16_t blockAlign = uint16_t(channels * (bits / 8));
  // Multiplied in 64 bits: 0x40000000 frames of 4 bytes would wrap to 0 in 32 bits and pass
  // HoldsData.
  return {{winapi::WAVE_FORMAT_PCM, channels, rate, rate * blockAlign, blockAlign, bits, 0},
          uint64_t(blockAlign) * ReadLittle32(memblock + 8)};
}

bool HoldsData(const MemblockFormat& header, uint32_t size) {
  return kSoundMemblockHeaderSize + header.dataSize <= size;
}

// Call this after HoldsData has passed, which bounds both the narrowing to 32 bits and the copy.
// The old block is not freed here, so a sound that has one must release it first.
void TakeData(cSoundFile& sound, const MemblockFormat& header, const uint8_t* memblock) {
  sound.m_fmt = header.format;
  sound.m_uDataSize = uint32_t(header.dataSize);
  sound.m_pRawData = new uint8_t[sound.m_uDataSize];
  std::memcpy(sound.m_pRawData, memblock + kSoundMemblockHeaderSize, sound.m_uDataSize);
}

}  // namespace

void cSoundMgr::AddFileFromMemblockWithID(uint32_t id, const uint8_t* memblock, uint32_t size) {
  if (!CanTake(id, "Could not add sound file from memblock", "Could not add sound file ")) return;
  const MemblockFormat header = ReadHeader(memblock, size);
  if (!HoldsData(header, size)) {
    Error("Could not add sound file from memblock - not enough data");
    return;
  }
  auto* sound = new cSoundFile(id, "Memblock");
  TakeData(*sound, header, memblock);
  m_pSounds[id] = sound;
}

// Instances read the old samples in place, so they stop before the block is freed.
void cSoundMgr::UpdateFileFromMemblock(cSoundFile* sound, uint32_t memblockID, const uint8_t* memblock,
                                       uint32_t size) {
  const MemblockFormat header = ReadHeader(memblock, size);
  // Checked before anything is touched, so a rejected memblock leaves the sound, its samples and
  // its instances as they were.
  if (!HoldsData(header, size)) {
    ZYRString message;
    message.Format("Could not update sound file %d from memblock %d - not enough data", int(sound->m_iID),
                   int(memblockID));
    Error(message.GetStr());
    return;
  }
  PlatformStopInstances(sound->m_iID);
  delete[] sound->m_pRawData;
  TakeData(*sound, header, memblock);
}

// The destination must already have room for 12 + m_uDataSize bytes, as CreateMemblockFromSound
// allocates.
void cSoundMgr::WriteToMemblock(const cSoundFile* sound, uint8_t* memblock) {
  const winapi::WAVEFORMATEX& format = sound->m_fmt;
  // Stereo 16-bit gives 4, so 4000 data bytes count as 1000 frames. A zeroed format gives 0, which
  // the next line tests before dividing.
  const uint32_t frameBytes = uint32_t(format.wBitsPerSample) * format.nChannels / 8;
  const uint32_t frames = frameBytes ? sound->m_uDataSize / frameBytes : 0;
  // Stereo 16-bit packs to 0x00100002, which the loop writes low byte first as 02 00 10 00, the
  // order ReadHeader expects on any host.
  const uint32_t header[] = {uint32_t(format.nChannels) | uint32_t(format.wBitsPerSample) << 16,
                             format.nSamplesPerSec, frames};
  for (int word = 0; word < 3; ++word)
    for (int byte = 0; byte < 4; ++byte) memblock[word * 4 + byte] = uint8_t(header[word] >> (8 * byte));
  std::memcpy(memblock + kSoundMemblockHeaderSize, sound->m_pRawData, sound->m_uDataSize);
}

}  // namespace zyr
