// The records behind HWND and HDC, and what the window, queue and OpenGL sources share.
#pragma once

#include <SDL.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <winapi/winapi_gdi.h>
#include <winapi/winapi_user.h>

namespace winapi {

struct PrintJob;

// A window's context, or (with no window) a memory or a printer context made by the GDI calls.
struct DeviceContextRecord {
  WindowRecord* window;
  BitmapRecord* bitmap = nullptr;  // selected into a memory context
  PrintJob* printer = nullptr;
};

// The client area as WM_SIZE reports it.
struct ClientState {
  WPARAM kind = SIZE_RESTORED;
  int width = 0;
  int height = 0;
  bool operator==(const ClientState&) const = default;
};

struct WindowRecord {
  SDL_Window* sdl = nullptr;  // null only for the desktop window
  Uint32 sdlId = 0;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  bool minimized = false;
  bool maximized = false;
  bool topmost = false;
  bool active = false;  // as last reported with WM_ACTIVATE
  bool needsPaint = false;
  bool touch = false;   // registered for WM_TOUCH
  ULONG touchFlags = 0;
  int pixelFormat = 0;  // set once; the SDL window then has OpenGL
  bool vulkan = false;  // a Vulkan surface was made on it; the SDL window has Vulkan
  // Not yet mapped, even when visible: until OpenGL or Vulkan attaches or the queue is first read.
  // Attaching re-creates the SDL window, so a person sees one window, and a tool that found it
  // keeps it.
  bool held = true;
  ClientState reported;  // as last reported with WM_SIZE
  SDL_Point position{};  // where the layer last put or saw the client area
  std::optional<std::chrono::steady_clock::time_point> settleAt;  // WM_EXITSIZEMOVE is due
  DeviceContextRecord dc{this};
};

// Child controls ("Static", "Button"): records without an SDL window, kept apart from Windows().
bool IsControlClass(LPCWSTR className);
HWND CreateChildWindow(LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width, int height, HWND parent,
                       HMENU menu);
// False when the handle is no child control.
bool DestroyChildWindow(HWND window);
void DestroyChildrenOf(HWND parent);
HWND ParentOf(HWND child);

// The capture graph's preview (dshow_preview.cpp), served by the message pump on the main thread:
// true when the event belonged to a preview window; the previews then show their newest frames.
bool PreviewEvent(const SDL_Event& event);
void RefreshPreviews();

// Starts SDL video with the layer's hints on first use; false when there is no video, with the
// reason kept for host::WindowFailure.
bool StartVideo();
// The reason that host::WindowFailure gives; empty once a window was made.
void SetWindowFailure(std::string reason);
std::string Utf8(LPCWSTR text);
WNDPROC ClassProcedure(LPCWSTR className);

// Guards the posted messages, and the window list for the threads that post.
std::mutex& QueueMutex();
// Live windows, oldest first; the first is the main window. Changed only on the main thread,
// under QueueMutex.
std::vector<WindowRecord*>& Windows();
// The live window behind a handle, SDL window ID or device context, or null. Main thread.
WindowRecord* Live(HWND window);
WindowRecord* FromSdlId(Uint32 id);
WindowRecord* OwnerOf(HDC dc);

constexpr bool IsResizable(DWORD style) {
  return (style & WS_THICKFRAME) && (style & WS_MAXIMIZEBOX);
}
// The SDL window flags for the record's styles and state.
Uint32 SdlFlags(const WindowRecord& window);
// Replaces the SDL window, keeping title, place, size, state and styles; a held window is no
// longer held. On failure the old one stays and the result is false.
bool RecreateSdlWindow(WindowRecord& window);
// Maps the visible windows that are still held, as the program starts reading its messages.
void ReleaseHeldWindows();

// The window manager's frame around a client area.
struct Borders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};
Borders WindowBorders(const WindowRecord& window);
Borders FrameBorders(DWORD style);

// The engine's own calls send their messages at once, as Windows does; SDL events post them.
enum class Delivery { Send, Post };
void Deliver(WindowRecord& window, Delivery how, UINT message, WPARAM wParam, LPARAM lParam);
// WM_SIZE when the client state or size differs from the last report; true when sent.
bool ReportClientState(WindowRecord& window, Delivery how);
// WM_ACTIVATE when the activation differs from the last report.
void ReportActivation(WindowRecord& window, bool active, Delivery how);

void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void DropMessagesFor(HWND window);
void StartSettleTimer(WindowRecord& window);

void TranslateEvent(const SDL_Event& event);
void TranslateText(WindowRecord* window, const char* utf8);
void TranslateFinger(const SDL_TouchFingerEvent& finger);

}  // namespace winapi
