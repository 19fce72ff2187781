// Video files on arbitrary bytes: loading probes the file through the media layer, and the
// layer's decoder takes up to 64 frames or audio blocks of its first video and audio streams.
// Every input is played or refused with a report, never read beyond its buffers.
#include <cstdint>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "fuzz_file.h"
#include "media/media_video_decoder.h"
#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    zyr::SetErrorMode(0);
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)started;
  const std::string path = WriteFuzzFile(data, size, "video.bin");
  zyr::LoadVideo(("raw:" + path).c_str());
  zyr::DeleteVideo();

  winapi::MediaFileInfo info;
  if (!winapi::ProbeMediaFile(path, info)) return 0;
  int video = -1, audio = -1;
  for (int i = 0; i < int(info.streams.size()); ++i) {
    if (info.streams[i].kind == winapi::MediaStreamInfo::kVideo && video < 0) video = i;
    if (info.streams[i].kind == winapi::MediaStreamInfo::kAudio && audio < 0) audio = i;
  }
  winapi::MediaFileDecoder decoder;
  if (!decoder.Open(path, video, audio)) return 0;
  for (int i = 0; i < 64 && decoder.Next() != winapi::MediaFileDecoder::Got::kEnd; ++i) {
    if (i == 32) decoder.Seek(0);
  }
  return 0;
}
