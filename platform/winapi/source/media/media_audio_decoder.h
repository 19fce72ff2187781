// An audio file decoded by FFmpeg into 16-bit stereo at the mixer's 44.1 kHz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <winapi/winapi_types.h>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace winapi {

// The decoder of an audio stream of an open file and its resampler to 16-bit stereo at
// 44.1 kHz; false when the stream cannot be decoded.
bool OpenAudioStream(AVFormatContext* format, int stream, AVCodecContext** codec, SwrContext** resampler);
// Appends the frame's samples (or, for a null frame, what the resampler still holds) to out;
// false when nothing was added.
bool ResampleAudio(SwrContext* resampler, const AVFrame* frame, std::vector<int16_t>& out);

class AudioFileDecoder {
 public:
  AudioFileDecoder() = default;
  ~AudioFileDecoder();
  AudioFileDecoder(const AudioFileDecoder&) = delete;
  AudioFileDecoder& operator=(const AudioFileDecoder&) = delete;

  // S_OK, VFW_E_NOT_FOUND or VFW_E_UNKNOWN_FILE_TYPE.
  HRESULT Open(const std::string& path);
  // Prepares the first audio stream; false when the file has none.
  bool OpenAudio();
  // 100-ns units.
  LONGLONG Duration() const;
  void Seek(LONGLONG position);
  // Appends up to frames stereo frames to out; false once the file has nothing more.
  bool Decode(std::vector<int16_t>& out, uint32_t frames);

 private:
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int stream_ = -1;
  bool draining_ = false;
  bool ended_ = false;
};

}  // namespace winapi
