// CPU time of one empty frame (zyr::Sync) with no frame rate limit: in render mode 3 without a
// renderer, and, under an X display, on the OpenGL 2 and the Vulkan renderer in a 640 x 480
// window (Vulkan with vsync off, on a CPU device where that is all there is).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "zyr.h"

#include <winapi/winapi.h>

namespace {

void Frames(benchmark::State& state) {
  zyr::SetSyncRate(0, 0);
  for (auto _ : state) zyr::Sync();
}

void BM_SyncWithoutRenderer(benchmark::State& state) {
  zyr::InitGraphics(nullptr, 3, 0);
  Frames(state);
  zyr::CleanUp();
}
BENCHMARK(BM_SyncWithoutRenderer);

void SyncOnRenderer(benchmark::State& state, int renderMode) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X display (xvfb-run)");
    return;
  }
  setenv("ZYR_VULKAN_ALLOW_CPU", "1", 1);
  winapi::WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = winapi::DefWindowProcW;
  windowClass.lpszClassName = L"SYNCBENCH";
  winapi::RegisterClassExW(&windowClass);
  winapi::HWND window = winapi::CreateWindowExW(0, L"SYNCBENCH", L"ZYR", winapi::WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                                480, nullptr, nullptr, nullptr, nullptr);
  winapi::ShowWindow(window, winapi::SW_SHOW);
  zyr::InitGraphics(window, renderMode, 0);
  if (!zyr::GetRenderer()) {
    state.SkipWithError("the renderer cannot be made here");
  } else {
    zyr::SetVSync(0);
    Frames(state);
  }
  zyr::CleanUp();
  winapi::DestroyWindow(window);
}

void BM_SyncOpenGL2(benchmark::State& state) { SyncOnRenderer(state, 2); }
BENCHMARK(BM_SyncOpenGL2)->Iterations(2000);

void BM_SyncVulkan(benchmark::State& state) { SyncOnRenderer(state, 1); }
BENCHMARK(BM_SyncVulkan)->Iterations(2000);

}  // namespace
