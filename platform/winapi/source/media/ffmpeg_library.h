// FFmpeg's functions that the media decoders call, fetched from its libraries on first use: a
// program that decodes no video or compressed sound never loads them, and with them about a
// hundred shared libraries that would otherwise lengthen every start-up.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace winapi {

// FFMPEG_FUNCTION(library, name) for every function the decoders call.
#define FFMPEG_FUNCTIONS                                  \
  FFMPEG_FUNCTION(avutil, av_frame_alloc)                 \
  FFMPEG_FUNCTION(avutil, av_frame_free)                  \
  FFMPEG_FUNCTION(avutil, av_frame_unref)                 \
  FFMPEG_FUNCTION(avutil, av_freep)                       \
  FFMPEG_FUNCTION(avutil, av_image_alloc)                 \
  FFMPEG_FUNCTION(avutil, av_image_copy_plane)            \
  FFMPEG_FUNCTION(avutil, av_rescale_q)                   \
  FFMPEG_FUNCTION(avcodec, av_packet_alloc)               \
  FFMPEG_FUNCTION(avcodec, av_packet_free)                \
  FFMPEG_FUNCTION(avcodec, av_packet_unref)               \
  FFMPEG_FUNCTION(avcodec, avcodec_alloc_context3)        \
  FFMPEG_FUNCTION(avcodec, avcodec_find_decoder)          \
  FFMPEG_FUNCTION(avcodec, avcodec_flush_buffers)         \
  FFMPEG_FUNCTION(avcodec, avcodec_free_context)          \
  FFMPEG_FUNCTION(avcodec, avcodec_open2)                 \
  FFMPEG_FUNCTION(avcodec, avcodec_parameters_to_context) \
  FFMPEG_FUNCTION(avcodec, avcodec_receive_frame)         \
  FFMPEG_FUNCTION(avcodec, avcodec_send_packet)           \
  FFMPEG_FUNCTION(avformat, av_find_best_stream)          \
  FFMPEG_FUNCTION(avformat, av_read_frame)                \
  FFMPEG_FUNCTION(avformat, av_seek_frame)                \
  FFMPEG_FUNCTION(avformat, avformat_close_input)         \
  FFMPEG_FUNCTION(avformat, avformat_find_stream_info)    \
  FFMPEG_FUNCTION(avformat, avformat_open_input)          \
  FFMPEG_FUNCTION(swresample, swr_alloc_set_opts2)        \
  FFMPEG_FUNCTION(swresample, swr_convert)                \
  FFMPEG_FUNCTION(swresample, swr_free)                   \
  FFMPEG_FUNCTION(swresample, swr_get_out_samples)        \
  FFMPEG_FUNCTION(swresample, swr_init)                   \
  FFMPEG_FUNCTION(swscale, sws_freeContext)               \
  FFMPEG_FUNCTION(swscale, sws_getCachedContext)          \
  FFMPEG_FUNCTION(swscale, sws_scale)

struct FFmpegFunctions {
#define FFMPEG_FUNCTION(library, name) decltype(&::name) name = nullptr;
  FFMPEG_FUNCTIONS
#undef FFMPEG_FUNCTION
};

// Read only after LoadFFmpeg returned true.
extern FFmpegFunctions ffmpeg;

// Loads the libraries and fetches the functions the first time, from any thread; true when every
// one was found. A missing library is written to the debug output once.
bool LoadFFmpeg();

}  // namespace winapi
