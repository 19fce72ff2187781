// Milliseconds per video frame on the main road of playback: decoding an H.264 clip and scaling
// it to YUY2 (the media session's thread), converting YUY2 to RGBA and uploading it to the video
// image (the main thread's per-frame update), at 640 x 480 and 1920 x 1080, on the OpenGL 2
// renderer in a window (run under xvfb-run). The counters split the time by stage.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "images/cimage.h"
#include "media/media_video_decoder.h"
#include "video/videoframes.h"
#include "zyr.h"

#include <winapi/winapi.h>

namespace {

using Clock = std::chrono::steady_clock;

// The double representation keeps fractions of a millisecond, which a cast to whole milliseconds
// would drop.
double Milliseconds(Clock::duration time) { return std::chrono::duration<double, std::milli>(time).count(); }

// Setup stays outside the timed loop. Each iteration puts one frame through all three stages, and
// four time stamps bound them, so the three sums together cover nearly the whole iteration.
void BM_VideoFrame(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X display (xvfb-run)");
    return;
  }
  // The height in the name gives each of the two sizes its own clip.
  const std::filesystem::path clip =
      std::filesystem::temp_directory_path() / ("zyr_video_bench_" + std::to_string(height) + ".mp4");
  // Two seconds at 30 frames a second make 60 frames, so a longer run has to rewind.
  const std::string make = "ffmpeg -v quiet -y -f lavfi -i testsrc2=size=" + std::to_string(width) + "x" +
                           std::to_string(height) + ":rate=30:duration=2 -c:v libx264 -pix_fmt yuv420p '" +
                           clip.string() + "'";
  winapi::MediaFileDecoder decoder;
  // The clip is opened only if ffmpeg has exited with 0.
  if (std::system(make.c_str()) != 0 || !decoder.Open(clip.string(), 0, -1)) {
    state.SkipWithError("the ffmpeg program could not make the clip");
    return;
  }
  winapi::WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = winapi::DefWindowProcW;
  windowClass.lpszClassName = L"VIDEOBENCH";
  winapi::RegisterClassExW(&windowClass);
  winapi::HWND window = winapi::CreateWindowExW(0, L"VIDEOBENCH", L"ZYR", winapi::WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                                480, nullptr, nullptr, nullptr, nullptr);
  winapi::ShowWindow(window, winapi::SW_SHOW);
  zyr::InitGraphics(window, 2, 0);
  // Success is read from the renderer's presence. Both outcomes go on to the clean-up at the end.
  if (!zyr::GetRenderer()) {
    state.SkipWithError("the renderer cannot be made here");
  } else {
    // One buffer serves all iterations: 1920 x 1080 x 4 is 8,294,400 bytes. Widening the first
    // factor makes the whole product size_t.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    zyr::cImage image;
    image.CreateBlankImage(uint32_t(width), uint32_t(height), 0, false);
    Clock::duration decoding{}, converting{}, uploading{};
    for (auto _ : state) {
      const auto start = Clock::now();
      winapi::MediaFileDecoder::Got got;
      // Results other than video are passed over, and the end of the clip rewinds it. Both count
      // as decoding time.
      while ((got = decoder.Next()) != winapi::MediaFileDecoder::Got::kVideo)
        if (got == winapi::MediaFileDecoder::Got::kEnd) decoder.Seek(0);
      const auto decoded = Clock::now();
      zyr::ConvertYUY2ToRGBA(decoder.Frame().data(), uint32_t(width), uint32_t(height), rgba.data());
      const auto converted = Clock::now();
      image.LoadFromData(uint32_t(width), uint32_t(height), rgba.data(), 0);
      const auto uploaded = Clock::now();
      decoding += decoded - start;
      converting += converted - decoded;
      uploading += uploaded - converted;
    }
    const double frames = double(state.iterations());
    state.counters["decode_ms"] = Milliseconds(decoding) / frames;
    state.counters["convert_ms"] = Milliseconds(converting) / frames;
    state.counters["upload_ms"] = Milliseconds(uploading) / frames;
  }
  // The engine shuts down while its window still exists.
  zyr::CleanUp();
  winapi::DestroyWindow(window);
  std::filesystem::remove(clip);
}
// Wall-clock time also counts waiting and work done on other threads, which the main thread's CPU
// time would miss.
BENCHMARK(BM_VideoFrame)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
