// The start-up shell under the offscreen video driver, with the recording renderer as the only
// renderer it can make: a game that counts its calls and may act inside them, and the write
// folder where the shell keeps the window's rectangle.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "../../platform/windows/source/windowscore_window.h"
#include "frame/display_internal.h"
#include "frame/enginestartup.h"
#include "files/filepaths.h"
#include "rendererselect.h"
#include "support/message_sink.h"
#include "support/recording_renderer.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>

namespace zyrtest {

struct CountingApp : zyr::ShellApp {
  zyr::ShellStartup Startup() const override { return startup; }
  void Begin() override {
    ++begins;
    if (onBegin) onBegin();
  }
  int Loop() override {
    ++loops;
    return onLoop ? onLoop() : 0;
  }
  void End() override { ++ends; }

  int begins = 0;
  int loops = 0;
  int ends = 0;
  zyr::ShellStartup startup;
  std::function<void()> onBegin;
  std::function<int()> onLoop;
};

class ShellTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    winapi::test::SetSettleDelay(3'600'000);  // no WM_EXITSIZEMOVE unless a test sends one
    // As a fresh process has them: no main window, the display and the window commands at their
    // start values.
    zyr::Shell() = zyr::ShellState{};
    zyr::Shell().app = &app;
    zyr::PlatformClearWindowHandle();
    zyr::EditDisplayState() = zyr::DisplayState{};
    zyr::WindowCommands() = zyr::WindowCommandState{};
    zyr::SetCompanyName("Plumbrook Labs");
    zyr::CreateWritePath();
    previousFactories = zyr::SetRendererFactories(
        {nullptr, []() -> zyr::Renderer* { return new zyrtest::RecordingRenderer; }});
  }

  void TearDown() override {
    if (zyr::Shell().window) winapi::DestroyWindow(zyr::Shell().window);
    Drain();
    zyr::PlatformClearWindowHandle();
    zyr::Shell() = zyr::ShellState{};
    zyr::SetErrorMode(1);
    zyr::SetRendererFactories(previousFactories);
  }

  // Takes every waiting message without dispatching it.
  static void Drain() {
    winapi::MSG msg;
    for (int taken = 0; taken < 10'000 && winapi::PeekMessageW(&msg, nullptr, 0, 0, winapi::PM_REMOVE); ++taken) {
    }
  }

  static std::string WritePath(const char* name) {
    char* folder = zyr::GetWritePath();
    std::string path = std::string(folder) + name;
    zyr::DeleteString(folder);
    return path;
  }

  // The engine's own read folder and write folder leave with the test.
  static void ForgetFolders() {
    zyr::ChangePathState([](zyr::PathState& state) {
      for (zyr::ZYRString* folder : {&state.readFolder, &state.writeFolder, &state.savedWriteFolder})
        folder->SetStr("");
    });
  }

  static winapi::RECT WindowRect(winapi::HWND window) {
    winapi::RECT rect{};
    winapi::GetWindowRect(window, &rect);
    return rect;
  }

  TempReadWriteFolders folders;
  MessageSink sink;
  CountingApp app;
  zyr::RendererFactories previousFactories;
};

}  // namespace zyrtest

namespace winapi {

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace winapi
