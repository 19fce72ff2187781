/*
 * Opens FFmpeg's shared libraries with dlopen and fills the table ffmpeg with their functions
 * through dlsym. LoadFFmpeg is the entry: it runs Load once and keeps the result.
 */
#include "media/ffmpeg_library.h"

#include <dlfcn.h>
#include <winapi/winapi.h>

#include <string>

namespace winapi {

FFmpegFunctions ffmpeg;

namespace {

// The libraries of the major versions the decoders were built against; they stay loaded.
void* Open(const char* name, int major) {
  // For "avutil" and major 58 this gives libavutil.so.58, so a library of another major version is
  // not picked up.
  const std::string file = "lib" + std::string(name) + ".so." + std::to_string(major);
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) OutputDebugStringA(("FFmpeg library not loaded: " + file + "\n").c_str());
  return library;
}

bool Load() {
  void* const avutil = Open("avutil", LIBAVUTIL_VERSION_MAJOR);
  void* const avcodec = Open("avcodec", LIBAVCODEC_VERSION_MAJOR);
  void* const avformat = Open("avformat", LIBAVFORMAT_VERSION_MAJOR);
  void* const swresample = Open("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
  void* const swscale = Open("swscale", LIBSWSCALE_VERSION_MAJOR);
  // Tested after all five attempts, so that each missing library is reported.
  if (!avutil || !avcodec || !avformat || !swresample || !swscale) return false;
  bool found = true;
#define FFMPEG_FUNCTION(library, name)                                      \
  ffmpeg.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  found = found && ffmpeg.name;
  FFMPEG_FUNCTIONS
#undef FFMPEG_FUNCTION
  return found;
}

}  // namespace

bool LoadFFmpeg() {
  // A failure is kept as well: later calls return false without another attempt.
  static const bool loaded = Load();
  return loaded;
}

}  // namespace winapi
