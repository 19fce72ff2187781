/*
 * Decodes an audio file through FFmpeg into interleaved 16-bit stereo. The calls go Open,
 * OpenAudio, then Decode, which feeds the file's packets to the codec and the codec's frames
 * through the resampler into the caller's vector. OpenAudioStream and ResampleAudio stand outside
 * the class because the video decoder uses them too.
 */
#include "media/media_audio_decoder.h"

#include <sys/stat.h>
#include <winapi/winapi_dshow.h>

#include "media/ffmpeg_library.h"

namespace winapi {
namespace {

constexpr int kOutputRate = 44100;

}  // namespace

// On failure, whatever was already allocated stays in *codec and *resampler for the caller to
// free.
bool OpenAudioStream(AVFormatContext* format, int stream, AVCodecContext** codec, SwrContext** resampler) {
  const AVCodecParameters* parameters = format->streams[stream]->codecpar;
  const AVCodec* decoder = ffmpeg.avcodec_find_decoder(parameters->codec_id);
  if (!decoder) return false;
  *codec = ffmpeg.avcodec_alloc_context3(decoder);
  if (!*codec || ffmpeg.avcodec_parameters_to_context(*codec, parameters) < 0 ||
      ffmpeg.avcodec_open2(*codec, decoder, nullptr) < 0)
    return false;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  return ffmpeg.swr_alloc_set_opts2(resampler, &stereo, AV_SAMPLE_FMT_S16, kOutputRate, &(*codec)->ch_layout,
                                    (*codec)->sample_fmt, (*codec)->sample_rate, 0, nullptr) >= 0 &&
         ffmpeg.swr_init(*resampler) >= 0;
}

bool ResampleAudio(SwrContext* resampler, const AVFrame* frame, std::vector<int16_t>& out) {
  // An upper bound per channel that includes samples still held from earlier calls. The vector
  // grows by two values for each and then shrinks to what was made: room 1200 with 1024 made
  // leaves 2048 new values.
  const int room = ffmpeg.swr_get_out_samples(resampler, frame ? frame->nb_samples : 0);
  if (room <= 0) return false;
  const size_t start = out.size();
  out.resize(start + size_t(room) * 2);
  uint8_t* target = reinterpret_cast<uint8_t*>(out.data() + start);
  const int made =
      ffmpeg.swr_convert(resampler, &target, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                         frame ? frame->nb_samples : 0);
  out.resize(start + size_t(made > 0 ? made : 0) * 2);
  return made > 0;
}

AudioFileDecoder::~AudioFileDecoder() {
  if (!format_) return;  // nothing was opened, maybe not even FFmpeg's libraries
  ffmpeg.av_packet_free(&packet_);
  ffmpeg.av_frame_free(&frame_);
  ffmpeg.swr_free(&resampler_);
  ffmpeg.avcodec_free_context(&codec_);
  ffmpeg.avformat_close_input(&format_);
}

HRESULT AudioFileDecoder::Open(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return VFW_E_NOT_FOUND;
  if (!LoadFFmpeg()) return VFW_E_UNKNOWN_FILE_TYPE;
  if (ffmpeg.avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) return VFW_E_UNKNOWN_FILE_TYPE;
  if (ffmpeg.avformat_find_stream_info(format_, nullptr) < 0) return VFW_E_UNKNOWN_FILE_TYPE;
  return S_OK;
}

bool AudioFileDecoder::OpenAudio() {
  if (codec_) return true;
  stream_ = ffmpeg.av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream_ < 0 || !OpenAudioStream(format_, stream_, &codec_, &resampler_)) return false;
  frame_ = ffmpeg.av_frame_alloc();
  packet_ = ffmpeg.av_packet_alloc();
  return true;
}

LONGLONG AudioFileDecoder::Duration() const {
  // FFmpeg counts in microseconds, ten units each: 2,000,000 becomes 20,000,000. An unknown
  // duration is negative and gives 0.
  return format_ && format_->duration > 0 ? LONGLONG(format_->duration) * 10 : 0;
}

void AudioFileDecoder::Seek(LONGLONG position) {
  if (!codec_) return;
  // Stream -1 makes the target count in microseconds, hence the division by 10.
  ffmpeg.av_seek_frame(format_, -1, position / 10, AVSEEK_FLAG_BACKWARD);
  // Codec and resampler are both emptied, or sound from before the seek would come out after it.
  // The flush also ends a drained state.
  ffmpeg.avcodec_flush_buffers(codec_);
  ffmpeg.swr_init(resampler_);
  draining_ = ended_ = false;
}

bool AudioFileDecoder::Decode(std::vector<int16_t>& out, uint32_t frames) {
  // The limit counts what out already holds: for 512 frames the loop runs until there are 1024
  // values. A decoded frame is added whole, so the result can be somewhat longer.
  while (!ended_ && out.size() < size_t(frames) * 2) {
    const int received = ffmpeg.avcodec_receive_frame(codec_, frame_);
    if (received == 0) {
      ResampleAudio(resampler_, frame_, out);
      continue;
    }
    if (received == AVERROR_EOF) {
      while (ResampleAudio(resampler_, nullptr, out)) {
      }
      ended_ = true;
      break;
    }
    // While draining no packet can follow, so any result other than a frame ends the file and the
    // loop cannot spin.
    if (draining_) {
      ended_ = true;
      break;
    }
    if (ffmpeg.av_read_frame(format_, packet_) < 0) {
      // A null packet starts the draining: the codec hands out the frames it still holds and then
      // reports AVERROR_EOF.
      ffmpeg.avcodec_send_packet(codec_, nullptr);
      draining_ = true;
      continue;
    }
    if (packet_->stream_index == stream_) ffmpeg.avcodec_send_packet(codec_, packet_);
    ffmpeg.av_packet_unref(packet_);
  }
  // The last samples still return true; the call after them, with an empty out, returns false.
  return !ended_ || !out.empty();
}

}  // namespace winapi
