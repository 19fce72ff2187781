/*
 * Probes media files and decodes one video and one audio stream through FFmpeg. After Open, Next
 * reads packets in the file's order, hands each to its codec and returns as soon as ReceiveVideo
 * has put a picture into frame_ or ReceiveAudio a block into audio_. The done flags and endOfFile_
 * steer that loop: a stream that was not chosen counts as done from the start, and Seek sets the
 * flags anew. Frame and Audio give references to buffers that later calls of Next overwrite.
 */
#include "media/media_video_decoder.h"

#include <sys/stat.h>

#include "media/ffmpeg_library.h"
#include "media/media_audio_decoder.h"

namespace winapi {
namespace {

constexpr AVRational kUnits = {1, 10'000'000};
constexpr int kMaxSide = 16384;       // larger frames are refused rather than allocated
constexpr int kScaledAlignment = 64;  // the widest vector step of the scaler

// When the file opens but its stream information cannot be read, *format stays set and the caller
// has to close it.
bool OpenFormat(const std::string& path, AVFormatContext** format) {
  struct stat info;
  // FFmpeg would also take URLs and devices as names, so the path must lead to a regular file
  // first. The libraries are loaded only after that test.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !LoadFFmpeg()) return false;
  if (ffmpeg.avformat_open_input(format, path.c_str(), nullptr, nullptr) < 0) return false;
  return ffmpeg.avformat_find_stream_info(*format, nullptr) >= 0;
}

MediaStreamInfo StreamInfo(const AVStream& stream) {
  const AVCodecParameters& parameters = *stream.codecpar;
  if (parameters.codec_type == AVMEDIA_TYPE_AUDIO) return {MediaStreamInfo::kAudio};
  // A cover picture is a video stream of one frame: not a video.
  if (parameters.codec_type != AVMEDIA_TYPE_VIDEO || (stream.disposition & AV_DISPOSITION_ATTACHED_PIC)) return {};
  // A video with a side outside 1 to 16384 keeps its kind but reports size 0, which
  // MediaFileDecoder::Open refuses.
  const bool sized =
      parameters.width > 0 && parameters.height > 0 && parameters.width <= kMaxSide && parameters.height <= kMaxSide;
  return {MediaStreamInfo::kVideo, sized ? parameters.width : 0, sized ? parameters.height : 0};
}

LONGLONG Duration(const AVFormatContext& format) {
  return format.duration > 0 ? ffmpeg.av_rescale_q(format.duration, AV_TIME_BASE_Q, kUnits) : 0;
}

}  // namespace

bool ProbeMediaFile(const std::string& path, MediaFileInfo& info) {
  AVFormatContext* format = nullptr;
  const bool opened = OpenFormat(path, &format);
  if (opened) {
    info.duration = Duration(*format);
    info.streams.clear();
    for (unsigned i = 0; i < format->nb_streams; ++i) info.streams.push_back(StreamInfo(*format->streams[i]));
  }
  // Also reached when OpenFormat failed halfway, so this tests the pointer and not opened.
  if (format) ffmpeg.avformat_close_input(&format);
  return opened;
}

MediaFileDecoder::~MediaFileDecoder() {
  if (!format_) return;  // nothing was opened, maybe not even FFmpeg's libraries
  ffmpeg.av_packet_free(&packet_);
  ffmpeg.av_frame_free(&decoded_);
  // av_image_alloc makes a single block that starts at scaled_[0], so freeing that one pointer is
  // enough.
  ffmpeg.av_freep(&scaled_[0]);
  ffmpeg.sws_freeContext(scaler_);
  ffmpeg.swr_free(&resampler_);
  ffmpeg.avcodec_free_context(&audioCodec_);
  ffmpeg.avcodec_free_context(&video_);
  ffmpeg.avformat_close_input(&format_);
}

// On failure, what was opened so far stays in the members until the destructor frees it.
bool MediaFileDecoder::Open(const std::string& path, int videoStream, int audioStream) {
  if (!OpenFormat(path, &format_)) return false;
  const int streams = int(format_->nb_streams);
  if (videoStream >= streams || audioStream >= streams) return false;
  if (videoStream >= 0) {
    const MediaStreamInfo info = StreamInfo(*format_->streams[videoStream]);
    const AVCodecParameters* parameters = format_->streams[videoStream]->codecpar;
    const AVCodec* decoder = ffmpeg.avcodec_find_decoder(parameters->codec_id);
    if (info.kind != MediaStreamInfo::kVideo || !info.width || !decoder) return false;
    video_ = ffmpeg.avcodec_alloc_context3(decoder);
    if (video_) video_->thread_count = 0;  // as many decoding threads as FFmpeg sees fit
    if (!video_ || ffmpeg.avcodec_parameters_to_context(video_, parameters) < 0 ||
        ffmpeg.avcodec_open2(video_, decoder, nullptr) < 0)
      return false;
    width_ = uint32_t(info.width);
    height_ = uint32_t(info.height);
    // Rows are packed without the scaler's padding: a 5 × 4 video has rows of 12 bytes and needs
    // 48. The zeros stand until the first picture is decoded.
    frame_.assign(size_t(Yuy2Stride(width_)) * height_, 0);
    // The scaler writes whole vector steps past the end of a row, so it draws into FFmpeg's own
    // aligned and padded image, and the rows are copied out from there.
    if (ffmpeg.av_image_alloc(scaled_, scaledStrides_, int(width_), int(height_), AV_PIX_FMT_YUYV422,
                              kScaledAlignment) < 0)
      return false;
    videoStream_ = videoStream;
    videoDone_ = false;
  }
  if (audioStream >= 0) {
    if (!OpenAudioStream(format_, audioStream, &audioCodec_, &resampler_)) return false;
    audioStream_ = audioStream;
    audioDone_ = false;
  }
  // Some containers start at a time other than zero. The offset is subtracted from frame times and
  // added back in Seek, so callers count from 0.
  if (format_->start_time != AV_NOPTS_VALUE)
    startOffset_ = ffmpeg.av_rescale_q(format_->start_time, AV_TIME_BASE_Q, kUnits);
  decoded_ = ffmpeg.av_frame_alloc();
  packet_ = ffmpeg.av_packet_alloc();
  return decoded_ && packet_;
}

bool MediaFileDecoder::ReceiveVideo() {
  const int received = ffmpeg.avcodec_receive_frame(video_, decoded_);
  // EAGAIN means that the codec wants another packet. After the end of the file none will come, so
  // it then falls through and finishes the video.
  if (received == AVERROR(EAGAIN) && !endOfFile_) return false;
  if (received < 0) {
    videoDone_ = true;
    return false;
  }
  // The stream's size was fixed at opening; frames of another size are scaled to it.
  scaler_ =
      ffmpeg.sws_getCachedContext(scaler_, decoded_->width, decoded_->height, AVPixelFormat(decoded_->format),
                                  int(width_), int(height_), AV_PIX_FMT_YUYV422, SWS_POINT, nullptr, nullptr, nullptr);
  bool converted = false;
  if (scaler_) {
    converted =
        ffmpeg.sws_scale(scaler_, decoded_->data, decoded_->linesize, 0, decoded_->height, scaled_, scaledStrides_) > 0;
    // The copied row length is that of the packed frame, which leaves the padding of the scaled
    // rows behind.
    const int stride = int(Yuy2Stride(width_));
    if (converted)
      ffmpeg.av_image_copy_plane(frame_.data(), stride, scaled_[0], scaledStrides_[0], stride, int(height_));
    const AVStream& stream = *format_->streams[videoStream_];
    // A frame without a timestamp keeps the time of the one before it.
    const int64_t time = decoded_->best_effort_timestamp;
    frameTime_ =
        time == AV_NOPTS_VALUE ? frameTime_ : ffmpeg.av_rescale_q(time, stream.time_base, kUnits) - startOffset_;
  }
  ffmpeg.av_frame_unref(decoded_);
  return converted;
}

bool MediaFileDecoder::ReceiveAudio() {
  audio_.clear();
  const int received = ffmpeg.avcodec_receive_frame(audioCodec_, decoded_);
  if (received == 0) {
    ResampleAudio(resampler_, decoded_, audio_);
    ffmpeg.av_frame_unref(decoded_);
    return !audio_.empty();
  }
  // Everything but a plain request for more input finishes the audio, and so does that request
  // after the end of the file. What the resampler still holds becomes the last block, returned
  // together with the done flag set.
  if (received != AVERROR(EAGAIN) || endOfFile_) {
    audioDone_ = true;
    while (ResampleAudio(resampler_, nullptr, audio_)) {
    }
  }
  return !audio_.empty();
}

MediaFileDecoder::Got MediaFileDecoder::Next() {
  for (;;) {
    // Both codecs are asked for output before another packet is read, since a codec with frames
    // waiting may refuse input. Video goes first.
    if (!videoDone_ && ReceiveVideo()) return Got::kVideo;
    if (!audioDone_ && ReceiveAudio()) return Got::kAudio;
    if (endOfFile_) {
      if (videoDone_ && audioDone_) return Got::kEnd;
      // With no more packets to read, the codecs are asked again until each has given its last
      // frames and set its done flag.
      continue;
    }
    if (ffmpeg.av_read_frame(format_, packet_) < 0) {
      // Drained with an empty packet, or the decoders keep their last frames.
      if (video_) ffmpeg.avcodec_send_packet(video_, nullptr);
      if (audioCodec_) ffmpeg.avcodec_send_packet(audioCodec_, nullptr);
      endOfFile_ = true;
      continue;
    }
    // An unchosen stream has index -1, which matches no packet, so the packets of other streams
    // are dropped here.
    if (packet_->stream_index == videoStream_)
      ffmpeg.avcodec_send_packet(video_, packet_);
    else if (packet_->stream_index == audioStream_)
      ffmpeg.avcodec_send_packet(audioCodec_, packet_);
    ffmpeg.av_packet_unref(packet_);
  }
}

void MediaFileDecoder::Seek(LONGLONG position) {
  // Turns the caller's time back into the container's microseconds: position 20,000,000 with an
  // offset of 14,000,000 gives 3,400,000. Frames between the key frame and the position are not
  // skipped, so FrameTime can lie before it.
  ffmpeg.av_seek_frame(format_, -1, ffmpeg.av_rescale_q(position + startOffset_, kUnits, AV_TIME_BASE_Q),
                       AVSEEK_FLAG_BACKWARD);
  // Flushing drops frames from before the seek and lets a drained codec take packets again.
  if (video_) ffmpeg.avcodec_flush_buffers(video_);
  if (audioCodec_) {
    ffmpeg.avcodec_flush_buffers(audioCodec_);
    ffmpeg.swr_init(resampler_);
  }
  // A stream without a codec must stay done, or Next would ask a null codec for frames.
  videoDone_ = !video_;
  audioDone_ = !audioCodec_;
  endOfFile_ = false;
}

}  // namespace winapi
