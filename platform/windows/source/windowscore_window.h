// The start-up shell's window: its creation, its procedure, the message loop and the shell's
// state, and the window geometry rules that the window commands share.
#pragma once

#include <cstdint>
#include <functional>

#include "zyrmain.h"

#include <winapi/winapi.h>

namespace zyr {

// Main thread only.
struct ShellState {
  ShellApp* app = nullptr;
  bool quit = false;           // ends the message loop
  bool engineStarted = false;  // engine start-up returned, whatever it achieved
  bool inFrame = false;        // the game's Loop is running
  bool maximised = false;      // the last WM_SIZE said SIZE_MAXIMIZED
  winapi::HWND window = nullptr;
};
ShellState& Shell();

// The caption is the title (UTF-8); an x or y of -1 centres the window on the desktop. A rectangle
// saved in the write folder by an earlier run replaces the placement. Null on failure.
winapi::HWND createWindow(winapi::HINSTANCE instance, int width, int height, const char* title, int x, int y,
                          bool fullscreen);
// Writes the window's outer rectangle for the next run's createWindow, unless it is 100 pixels or
// less either way.
void SaveWindowRect(winapi::HWND window);
winapi::LRESULT WndProc(winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam, winapi::LPARAM lParam);

// The window's outer rectangle on the desktop.
inline winapi::RECT WindowRect(winapi::HWND window) {
  winapi::RECT rect{};
  winapi::GetWindowRect(window, &rect);
  return rect;
}

// Handles every waiting message before each frame, until the quit flag is set.
void RunMessageLoop();
// One game frame with the in-frame flag set around it.
void RunFrame();
// Runs fn; an exception that escapes shows prefix and the last error in a message box and sets
// the quit flag.
template <class Fn>
void RunGuarded(const char* prefix, Fn fn);
void ShowUncaughtException(const char* prefix);

inline constexpr const char* kUncaughtException = "Uncaught exception: \n\n";
inline constexpr const char* kUncaughtSizingException = "(WM_SIZING) Uncaught exception: \n\n";

template <class Fn>
void RunGuarded(const char* prefix, Fn fn) {
  try {
    fn();
  } catch (...) {
    ShowUncaughtException(prefix);
    Shell().quit = true;
  }
}

// What the window commands keep between calls. Main thread only.
struct WindowCommandState {
  bool fullscreen = false;
  int savedX = 0;  // where the window was when it last entered full screen
  int savedY = 0;
  int defaultWidth = 0;  // the device size at the first size command; a size of 0 means it
  int defaultHeight = 0;
};
WindowCommandState& WindowCommands();

// Runs show, which shows a box or dialog owned by window (the main window or null): a full-screen
// main window would cover it, so it is minimised meanwhile and restored afterwards.
void ShowOverMainWindow(winapi::HWND window, const std::function<void()>& show);

// The user may drag the window's borders.
bool windowResizeAllowed();

// The engine keys that a key message reports besides its own virtual key: the sides of Shift,
// Ctrl and Alt (257-262, by GetAsyncKeyState), the digits' second codes (263-272) and the main
// digits for the keypad's.
struct EngineKeys {
  uint32_t count = 0;
  uint32_t keys[2] = {};
};
EngineKeys mapModifierKeysDown(winapi::WPARAM virtualKey);
EngineKeys mapModifierKeysUp(winapi::WPARAM virtualKey);
// The wheel movement of a WM_MOUSEWHEEL in the engine's units (a notch is 3).
float WheelDelta(winapi::WPARAM wParam);
// Key and mouse messages become input events; false for other messages.
bool HandleInputMessage(winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam, winapi::LPARAM lParam,
                        winapi::LRESULT& result);
// Losing the focus lets go of the mouse buttons and Alt.
void ReleaseInputOnDeactivation();

// Shrinks a size that does not fit the desktop less 15 pixels across and 80 down, keeping its
// aspect.
void FitToDesktop(int& width, int& height);
// Moves a rectangle onto the virtual screen: in from the right and bottom edges first, then from
// the left and top.
void KeepOnVirtualScreen(int& x, int& y, int width, int height);

}  // namespace zyr
