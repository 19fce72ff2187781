// Sounds from and to WAV files: a RIFF "WAVE" file with a "fmt " chunk of at least 16 bytes and
// a "data" chunk, other chunks skipped.
#include <cstring>

#include "files/cfile.h"
#include "audio/csoundmgr.h"
#include "zyr.h"

namespace zyr {
namespace {

uint16_t Read16(const char* bytes) { return uint16_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8); }
uint32_t Read32(const char* bytes) { return uint32_t(Read16(bytes)) | uint32_t(Read16(bytes + 2)) << 16; }

void Put16(uint8_t* out, uint32_t value) {
  out[0] = uint8_t(value);
  out[1] = uint8_t(value >> 8);
}

void Put32(uint8_t* out, uint32_t value) {
  Put16(out, value);
  Put16(out + 2, value >> 16);
}

// Past the end the next read meets it, as it would on a file that long.
void SkipTo(cFile& file, uint32_t fileSize, uint64_t position) {
  file.Seek(int(position < fileSize ? position : fileSize));
}

// Reads chunk headers from the file's position, skipping every chunk (and its pad byte) until a
// header carries the wanted ID; false when the file ends first.
bool FindChunk(cFile& file, uint32_t fileSize, const char* wanted, uint32_t& size) {
  for (;;) {
    char header[8] = {};
    file.ReadData(header, sizeof header);
    size = Read32(header + 4);
    if (std::memcmp(header, wanted, 4) == 0) return true;
    if (file.IsEOF()) return false;
    SkipTo(file, fileSize, uint64_t(file.GetPos()) + size + (size & 1));
  }
}

// The format and samples of a WAV file, or the text that follows the file name in the failure.
const char* ReadWAV(cFile& file, cSoundFile& sound) {
  const uint32_t fileSize = file.GetSize();
  char riff[12] = {};
  file.ReadData(riff, sizeof riff);
  if (std::memcmp(riff, "RIFF", 4) != 0) return " - Not a RIFF file";
  if (std::memcmp(riff + 8, "WAVE", 4) != 0) return " - Not a WAVE file";

  uint32_t size = 0;
  if (!FindChunk(file, fileSize, "fmt ", size)) return " - Unrecognised sub chunk data format, expected 'fmt '";
  if (size <= 15) return " - sub chunk size too small";
  char fmt[16] = {};
  file.ReadData(fmt, sizeof fmt);
  winapi::WAVEFORMATEX& format = sound.m_fmt;
  format = {Read16(fmt), Read16(fmt + 2), Read32(fmt + 4), Read32(fmt + 8), Read16(fmt + 12), Read16(fmt + 14), 0};
  // A frame of less than a byte has no size to count the samples by.
  if (uint32_t(format.nChannels) * format.wBitsPerSample < 8) return " - sample frames must hold at least 8 bits";
  SkipTo(file, fileSize, uint64_t(file.GetPos()) + (size - 16) + (size & 1));

  if (!FindChunk(file, fileSize, "data", size)) return " - Could not find 'data' header";
  // A chunk that claims more than the file holds yields what is there.
  const uint32_t position = uint32_t(file.GetPos());
  const uint32_t available = fileSize > position ? fileSize - position : 0;
  sound.m_uDataSize = size < available ? size : available;
  sound.m_pRawData = new uint8_t[sound.m_uDataSize];
  sound.m_uDataSize = uint32_t(file.ReadData(reinterpret_cast<char*>(sound.m_pRawData), sound.m_uDataSize));
  return nullptr;
}

}  // namespace

void cSoundMgr::AddFileWithID(uint32_t id, const char* file) {
  ZYRString name(file);
  name.Replace('\\', '/');
  ZYRString prefix("Could not add sound file ");
  prefix.Append(name);
  if (!CanTake(id, prefix.GetStr(), prefix.GetStr())) return;

  cFile input;
  if (!input.OpenToRead(name.GetStr())) {
    prefix.Append(" - Could not load file");
    Error(prefix.GetStr());
    return;
  }
  auto* sound = new cSoundFile(id, name.GetStr());
  if (const char* failure = ReadWAV(input, *sound)) {
    delete sound;
    prefix.Append(failure);
    Error(prefix.GetStr());
    return;
  }
  m_pSounds[id] = sound;
}

void cSoundMgr::SaveFile(uint32_t id, const char* file) {
  ZYRString name(file);
  name.Replace('\\', '/');
  ZYRString message("Could not save sound file ");
  message.Append(name);
  if (id < 1 || id > uint32_t(kLastID)) {
    message.Append(" - ID must be between 1 and 299");
    Error(message.GetStr());
    return;
  }
  const cSoundFile* sound = m_pSounds[id];
  if (!sound) {
    message.Append(" - ID ");
    message.AppendInt(int(id));
    message.Append(" does not exist");
    Error(message.GetStr());
    return;
  }
  cFile output;
  if (!output.OpenToWrite(name.GetStr(), false)) {
    message.Append(" - Could not open file for writing");
    Error(message.GetStr());
    return;
  }
  const winapi::WAVEFORMATEX& format = sound->m_fmt;
  uint8_t header[44];
  std::memcpy(header, "RIFF", 4);
  Put32(header + 4, 36 + sound->m_uDataSize);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Put32(header + 16, 16);
  Put16(header + 20, format.wFormatTag);
  Put16(header + 22, format.nChannels);
  Put32(header + 24, format.nSamplesPerSec);
  Put32(header + 28, format.nAvgBytesPerSec);
  Put16(header + 32, format.nBlockAlign);
  Put16(header + 34, format.wBitsPerSample);
  std::memcpy(header + 36, "data", 4);
  Put32(header + 40, sound->m_uDataSize);
  output.WriteData(reinterpret_cast<const char*>(header), sizeof header);
  output.WriteData(reinterpret_cast<const char*>(sound->m_pRawData), sound->m_uDataSize);
}

}  // namespace zyr
