// Sounds from Ogg Vorbis files, decoded whole into 16-bit PCM at load time.
#include <algorithm>
#include <vector>

#include "files/cfile.h"
#include "audio/csoundmgr.h"
#include "audio/oggcallbacks.h"
#include "zyr.h"

namespace zyr {
namespace {

void ReportSoundPath(const char* format, const char* path) {
  ZYRString message;
  message.Format(format, path);
  Error(message.GetStr());
}

}  // namespace

// The stream's declared length bounds the block; a stream that decodes to less keeps what it
// decoded, so that a damaged header cannot make the load reserve memory it never fills.
bool ReadOGGSound(const char* path, cSoundFile& sound) {
  cFile file;
  if (!file.OpenToRead(path)) {
    ReportSoundPath("Failed to open OGG file: %s", path);
    return false;
  }
  OggVorbis_File decoder;
  if (ov_open_callbacks(&file, &decoder, nullptr, 0, oggFileCallbacks) != 0) {
    file.Close();
    ReportSoundPath("Failed to read OGG file: %s", path);
    return false;
  }
  const vorbis_info* info = ov_info(&decoder, -1);
  const ogg_int64_t frames = ov_pcm_total(&decoder, -1);
  const uint64_t declared = frames > 0 ? uint64_t(frames) * 2 * uint64_t(info->channels) : 0;
  if (declared > 0xFFFFFFFFu || info->channels > 0xFFFF || info->rate <= 0 || info->rate > 0x7FFFFFFF) {
    ov_clear(&decoder);
    ReportSoundPath("Failed to read OGG file: %s", path);
    return false;
  }
  const uint16_t blockAlign = uint16_t(info->channels * 2);
  sound.m_fmt = {winapi::WAVE_FORMAT_PCM, uint16_t(info->channels), uint32_t(info->rate),
                 uint32_t(info->rate) * blockAlign, blockAlign, 16, 0};

  std::vector<char> samples;
  long last = 1;
  while (samples.size() < declared && last > 0) {
    const size_t filled = samples.size();
    const size_t chunk = std::min<uint64_t>(declared - filled, 1 << 20);
    samples.resize(filled + chunk);
    samples.resize(filled + size_t(DecodeOGG(&decoder, samples.data() + filled, int(chunk), last)));
  }
  ov_clear(&decoder);
  sound.m_uDataSize = uint32_t(samples.size());
  sound.m_pRawData = new uint8_t[samples.size()];
  std::copy(samples.begin(), samples.end(), sound.m_pRawData);
  return true;
}

void cSoundMgr::AddOGGFileWithID(uint32_t id, const char* file) {
  ZYRString name(file);
  name.Replace('\\', '/');
  ZYRString prefix("Could not add OGG sound file ");
  prefix.Append(name);
  if (!CanTake(id, prefix.GetStr(), prefix.GetStr())) return;
  auto* sound = new cSoundFile(id, name.GetStr());
  if (!ReadOGGSound(name.GetStr(), *sound)) {
    delete sound;
    return;
  }
  m_pSounds[id] = sound;
}

}  // namespace zyr
