// Test hooks of the Windows services layer. Never included by engine sources.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "winapi_types.h"

struct SDL_Window;

namespace winapi::test {

struct MessageBox {
  std::string caption;
  std::string text;
};
// Routes every message box to fn instead of ZYR_MESSAGE_SINK; an empty fn restores the variable.
void SetMessageBoxHook(std::function<void(const char* caption, const char* text)> fn);
// The boxes kept under ZYR_MESSAGE_SINK=record (at most 1,000), oldest first; the list is emptied.
std::vector<MessageBox> TakeMessageBoxes();

// Routes OutputDebugStringA to fn instead of stderr; an empty fn restores stderr.
void SetDebugOutputHook(std::function<void(const char* text)> fn);

// Thrown by the standard exit hook.
struct ProcessExit {
  UINT code;
};
// fn must not return. An empty fn restores the real exit.
void SetExitHook(std::function<void(UINT code)> fn);
[[noreturn]] void ThrowProcessExit(UINT code);

// Makes QueryPerformanceCounter return fn() (10 MHz ticks); an empty fn restores the clock.
void SetPerformanceCounterHook(std::function<LONGLONG()> fn);

// Makes GetModuleFileNameW report path (UTF-8) as the running program; an empty path
// restores the real one.
void SetProgramPath(const std::string& path);

// Makes GetVolumeInformationW read the machine ID from path alone; an empty path restores the
// system's files.
void SetMachineIdPath(const std::string& path);

// Input on the translation path, as SDL would report it to the window; with a null window only
// the key table changes. Keys are USB usage IDs (the SDL scancodes); keycode is the layout's key
// (an SDL keycode; 0 means the key's US meaning).
struct KeyEvent {
  int scancode;
  bool down = true;
  int keycode = 0;
  bool numLock = true;
};
void InjectKey(HWND window, const KeyEvent& key);
void InjectText(HWND window, const char* utf8);
// Client coordinates; button 1 left, 2 middle, 3 right, 4 X1, 5 X2.
void InjectMouseMove(HWND window, int x, int y);
void InjectMouseButton(HWND window, int button, bool down, int x, int y);
void InjectMouseWheel(HWND window, float notches, int x, int y);
// action is TOUCHEVENTF_DOWN, _MOVE or _UP; x and y are fractions of the client area.
void InjectTouch(HWND window, int64_t finger, DWORD action, float x, float y);

// Answers GetOpenFileNameA in place of zenity: fn gets the dialog's owner and returns the chosen
// path, or an empty text for a cancelled dialog. An empty fn restores zenity.
void SetOpenFileDialog(std::function<std::string(HWND owner)> fn);

// The child controls of a window, oldest first.
struct ChildWindow {
  HWND handle;
  std::string className;
  std::string text;
  int controlId;
  DWORD style;
  int x, y, width, height;
};
std::vector<ChildWindow> ChildWindows(HWND parent);

// Printing: PrintDlgA offers a printer with a page of width x height pixels whose ended
// documents are kept for TakePrintedPages, not spooled; a width of 0 restores the spooler.
void SetPrinter(int width, int height);
struct PrintedPage {
  std::string document;
  int width, height;
  std::vector<uint8_t> rgb;  // rows from the top
};
std::vector<PrintedPage> TakePrintedPages();
// Documents started and neither ended nor aborted.
int OpenPrintJobs();

// The quiet time before WM_EXITSIZEMOVE, 250 ms until set.
void SetSettleDelay(DWORD milliseconds);
// The SDL window behind a window, for tests that act as the user or the window manager.
SDL_Window* SdlWindow(HWND window);

// wglGetProcAddress answers null for the name, as a driver without the function would.
void DenyGLFunction(const char* name);
void AllowAllGLFunctions();

// LoadLibraryA fails for the module name (case-insensitive), as on a machine without it.
void HideModule(const char* name);
void ShowAllModules();

// Audio: CreateMasteringVoice opens no device while offline is on, and the mix advances only
// through RenderAudio, which writes frames of interleaved stereo floats. Both serve the mixer's
// tests, whose output then depends on the call sequence alone.
void UseOfflineAudio(bool offline = true);
void RenderAudio(float* out, uint32_t frames);
// The next count SubmitSourceBuffer calls fail, as on a voice whose queue is full.
void RefuseSourceBuffers(int count);
// Every running music-file graph reports that it played to its end, as if it had.
void CompleteMediaGraphs();
// IGraphBuilder::EnumFilters fails with E_FAIL while this is on.
void FailFilterEnumeration(bool fail = true);

// The capture graph's preview window while one is shown, else null.
SDL_Window* CapturePreviewWindow();

// Video capture. A scripted camera of width x height takes the place of every V4L2 device: frames
// gives frame n in DirectShow's RGB24 layout (blue first, bottom row first, rows of width x 3
// rounded up to 4 bytes); an empty fn restores the devices.
void SetFakeCamera(int width, int height, std::function<std::vector<BYTE>(int frame)> frames);
// Delivers the scripted camera's next frame to every graph it streams to, on the calling thread
// (as the camera's thread would); the number of graphs reached.
int DeliverCameraFrame();
// The folder searched for V4L2 nodes named video*; an empty folder restores /dev.
void SetCameraDeviceFolder(const std::string& folder);

// HTTPS requests trust the certificate authorities in this PEM file instead of the system's; an
// empty path restores the system's.
void SetHttpCaFile(const std::string& path);
// The error a request fails with for a libcurl result code (and, for a failed peer verification,
// the X509 verification result).
DWORD WinInetErrorForCurlCode(int curlCode, long verifyResult);

// The Winsock error a socket call fails with for an errno value.
int WinsockErrorForErrno(int error);

}  // namespace winapi::test
