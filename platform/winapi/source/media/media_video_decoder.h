// A media file decoded by FFmpeg: what its streams hold, and the decoding of one video stream
// into YUY2 frames of the stream's size together with one audio stream into 16-bit stereo at
// 44.1 kHz, in the file's order. Times are in 100-ns units from the start of the file.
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
struct SwsContext;

namespace winapi {

struct MediaStreamInfo {
  enum Kind { kOther, kVideo, kAudio } kind = kOther;
  int width = 0;  // video only
  int height = 0;
};

struct MediaFileInfo {
  LONGLONG duration = 0;
  std::vector<MediaStreamInfo> streams;  // in the file's order
};

// Reads the file's header and stream information; false when FFmpeg cannot read it.
bool ProbeMediaFile(const std::string& path, MediaFileInfo& info);

// YUY2 rows hold whole pixel pairs, so an odd width has one pixel of padding.
constexpr uint32_t Yuy2Stride(uint32_t width) { return (width + 1) / 2 * 4; }

class MediaFileDecoder {
 public:
  enum class Got { kVideo, kAudio, kEnd };

  MediaFileDecoder() = default;
  ~MediaFileDecoder();
  MediaFileDecoder(const MediaFileDecoder&) = delete;
  MediaFileDecoder& operator=(const MediaFileDecoder&) = delete;

  // Either stream may be -1. False when the file or a chosen stream cannot be decoded.
  bool Open(const std::string& path, int videoStream, int audioStream);
  // Decodes until a video frame or a block of audio is ready, or the file has nothing more.
  Got Next();
  // Goes back to the last key frame at or before the position; decoding resumes there.
  void Seek(LONGLONG position);

  // The last video frame: Yuy2Stride(width) × height bytes, and its presentation time.
  const std::vector<BYTE>& Frame() const { return frame_; }
  LONGLONG FrameTime() const { return frameTime_; }
  // The last block of audio, interleaved left and right.
  const std::vector<int16_t>& Audio() const { return audio_; }
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }

 private:
  bool ReceiveVideo();
  bool ReceiveAudio();

  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audioCodec_ = nullptr;
  SwrContext* resampler_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVFrame* decoded_ = nullptr;
  AVPacket* packet_ = nullptr;
  int videoStream_ = -1;
  int audioStream_ = -1;
  LONGLONG startOffset_ = 0;  // the container's start time
  bool videoDone_ = true;
  bool audioDone_ = true;
  bool endOfFile_ = false;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  std::vector<BYTE> frame_;
  uint8_t* scaled_[4] = {};  // the scaler's output image, rows padded to its alignment
  int scaledStrides_[4] = {};
  LONGLONG frameTime_ = 0;
  std::vector<int16_t> audio_;
};

}  // namespace winapi
