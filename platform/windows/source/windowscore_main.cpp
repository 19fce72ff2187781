// The program's entry point and its message loop.
#include "windowscore_window.h"
#include "zyr.h"
#include "core/zyrstring.h"

#include <winapi/host.h>

using namespace winapi;

namespace zyr {

ShellState& Shell() {
  static ShellState shell;
  return shell;
}

void ShowUncaughtException(const char* prefix) {
  ZYRString text;
  CopyLastError(text);
  text.Prepend(prefix);
  MessageBoxA(nullptr, text.GetStr(), "Error", MB_OK);
}

void RunFrame() {
  ShellState& shell = Shell();
  shell.inFrame = true;
  if (shell.app->Loop() == 1) shell.quit = true;
  shell.inFrame = false;
}

void RunMessageLoop() {
  MSG msg;
  while (!Shell().quit) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) Shell().quit = true;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      continue;
    }
    // The capture screen runs no frames; its buttons arrive as messages.
    if (IsCapturingImage()) Sleep(10);
    else RunGuarded(kUncaughtException, RunFrame);
  }
}

// This platform's console is the standard error stream, where the debugger output goes too:
// there is no console window to open or place.
void debugConsolePrint(const char* text) {
  OutputDebugStringA("> ");
  OutputDebugStringA(text ? text : "");
  OutputDebugStringA("\n");
}

namespace {

// The main window, centred on the primary screen.
HWND OpenMainWindow(const ShellStartup& startup) {
  const int x = (GetSystemMetrics(SM_CXSCREEN) - startup.windowWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - startup.windowHeight) / 2;
  return createWindow(nullptr, startup.windowWidth, startup.windowHeight, startup.windowTitle, x, y, false);
}

}  // namespace

int WinMain(ShellApp& app) {
  host::KeepHeapBetweenFrames();
  ShellState& shell = Shell();
  shell.app = &app;
  const ShellStartup startup = app.Startup();
  // Render mode 3 runs without a window; the others cannot run without one.
  const bool windowed = startup.renderMode != 3;
  bool noWindow = false;
  SetCompanyName(startup.companyName);
  RunGuarded(kUncaughtException, [&] {
    // The write folder comes first, so that the window finds the rectangle it saved there.
    CreateWritePath();
    HWND window = windowed ? OpenMainWindow(startup) : nullptr;
    noWindow = windowed && !window;
    if (noWindow) return;
    InitGraphics(window, startup.renderMode, 0);
    shell.engineStarted = true;
    app.Begin();
  });
  if (noWindow) {
    MessageBoxA(nullptr, host::WindowFailure().c_str(), "Error", MB_OK);
    return 1;
  }
  RunMessageLoop();
  app.End();
  CleanUp();
  return 0;
}

}  // namespace zyr
