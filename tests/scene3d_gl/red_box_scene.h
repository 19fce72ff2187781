// A red box in front of the default camera, drawn by one renderer and read back from the screen.
#pragma once

#include <gtest/gtest.h>
#include <winapi/test.h>

#include <cstdlib>
#include <vector>

#include "../../platform/windows/source/windowscore_window.h"
#include "renderer.h"
#include "scene3d/cobject3d.h"
#include "support/message_sink.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace scene3dtest {

constexpr int kScreen = 200;

// The screen's RGBA pixels after one frame with a red 4 x 4 x 4 box at the origin, which camera 1
// (at (0, 10, -20), looking at the origin) sees in the middle of the screen; empty when the
// renderer of renderMode cannot start.
inline std::vector<uint8_t> DrawRedBox(int renderMode) {
  zyrtest::TempReadWriteFolders folders;
  zyrtest::MessageSink sink;
  setenv("SDL_VIDEODRIVER", "x11", 1);
  winapi::HWND window = zyr::createWindow(nullptr, kScreen, kScreen, "Objects", -1, -1, false);
  std::vector<uint8_t> screen;
  if (window) {
    zyr::InitGraphics(window, renderMode, 0);
    if (zyr::Renderer* renderer = zyr::GetRenderer()) {
      zyr::SetVirtualResolution(kScreen, kScreen);
      zyr::SetClearColor(0, 0, 0);
      const uint32_t box = zyr::CreateObjectBox(4, 4, 4);
      zyr::GetObjectPtr(box)->SetLightMode(false);
      zyr::GetObjectPtr(box)->SetColor(255, 0, 0, 255);
      zyr::ClearScreen();
      zyr::Render();
      uint8_t* pixels = nullptr;
      renderer->GetDataFromScreen(&pixels, 0, 0, kScreen, kScreen);
      screen.assign(pixels, pixels + kScreen * kScreen * 4);
      delete[] pixels;
    }
    zyr::DeleteAllObjects();
    zyr::CleanUp();
    winapi::DestroyWindow(window);
  }
  return screen;
}

inline const uint8_t* Pixel(const std::vector<uint8_t>& screen, int x, int y) {
  return screen.data() + (y * kScreen + x) * 4;
}

}  // namespace scene3dtest
