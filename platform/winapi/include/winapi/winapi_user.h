// user32: message boxes, the clipboard; windows, the message queue, keys, screens and touch.
#pragma once

#include <cstdint>

#include "winapi_gdi.h"
#include "winapi_kernel.h"
#include "winapi_types.h"

namespace winapi {

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;
inline constexpr int IDOK = 1;

// Serialised and callable from any thread; always returns IDOK. Where the box goes is chosen
// by ZYR_MESSAGE_SINK: unset shows it on a real display (else as `stderr`), `stderr` writes
// one line "[caption] text", `record` keeps it for winapi::test::TakeMessageBoxes.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The clipboard, as CF_TEXT only: bytes pass through SDL's clipboard unchanged (SDL takes them
// as UTF-8). OpenClipboard fails until SDL's video runs, and while the clipboard is open.
inline constexpr UINT CF_TEXT = 1;
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard takes the block on success and frees it; the text ends at its first 0 byte or at
// the block's end.
HGLOBAL SetClipboardData(UINT format, HGLOBAL memory);
// A block owned by the clipboard, valid until it is closed; null without text.
HGLOBAL GetClipboardData(UINT format);

}  // namespace winapi

namespace winapi {

using SHORT = int16_t;
using ULONG_PTR = uintptr_t;
using ATOM = WORD;
struct MenuRecord;
struct IconRecord;
struct CursorRecord;
struct TouchInputRecord;
using HINSTANCE = HMODULE;
using HMENU = MenuRecord*;
using HICON = IconRecord*;
using HCURSOR = CursorRecord*;
using HTOUCHINPUT = TouchInputRecord*;

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

// time and pt are not kept: always 0.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct WNDCLASSEXW {
  UINT cbSize{};
  UINT style{};
  WNDPROC lpfnWndProc{};
  int cbClsExtra{};
  int cbWndExtra{};
  HINSTANCE hInstance{};
  HICON hIcon{};
  HCURSOR hCursor{};
  HBRUSH hbrBackground{};
  LPCWSTR lpszMenuName{};
  LPCWSTR lpszClassName{};
  HICON hIconSm{};
};

constexpr WORD LOWORD(uintptr_t value) { return WORD(value & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t value) { return WORD((value >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return WPARAM(DWORD(low) | DWORD(high) << 16); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return LPARAM(DWORD(low) | DWORD(high) << 16); }
constexpr int GET_X_LPARAM(LPARAM value) { return SHORT(LOWORD(uintptr_t(value))); }
constexpr int GET_Y_LPARAM(LPARAM value) { return SHORT(HIWORD(uintptr_t(value))); }
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM value) { return SHORT(HIWORD(value)); }
constexpr WORD GET_XBUTTON_WPARAM(WPARAM value) { return HIWORD(value); }
inline LPWSTR MAKEINTRESOURCEW(WORD id) { return reinterpret_cast<LPWSTR>(uintptr_t(id)); }

// Messages.
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_XBUTTONDOWN = 0x020B;
inline constexpr UINT WM_XBUTTONUP = 0x020C;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_TOUCH = 0x0240;
inline constexpr UINT WM_APP = 0x8000;
// Named by window procedures, never sent on Linux: there is no non-client area and no
// compositor, and text arrives as WM_CHAR.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_UNICHAR = 0x0109;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_DWMCOMPOSITIONCHANGED = 0x031E;

inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD MK_LBUTTON = 0x0001;
inline constexpr WORD MK_RBUTTON = 0x0002;
inline constexpr WORD MK_SHIFT = 0x0004;
inline constexpr WORD MK_CONTROL = 0x0008;
inline constexpr WORD MK_MBUTTON = 0x0010;
inline constexpr WORD MK_XBUTTON1 = 0x0020;
inline constexpr WORD MK_XBUTTON2 = 0x0040;
inline constexpr WORD XBUTTON1 = 0x0001;
inline constexpr WORD XBUTTON2 = 0x0002;
inline constexpr WPARAM UNICODE_NOCHAR = 0xFFFF;
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr LRESULT HTGROWBOX = 4;
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;
inline constexpr LRESULT HTBORDER = 18;

// Window classes, styles and commands.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_NOSENDCHANGING = 0x0400;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(intptr_t(-2));
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);

// Screens.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;

// Virtual keys without a character of their own ('0'-'9' and 'A'-'Z' are their own codes).
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_CLEAR = 0x0C;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_SNAPSHOT = 0x2C;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_LWIN = 0x5B;
inline constexpr int VK_RWIN = 0x5C;
inline constexpr int VK_APPS = 0x5D;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_NUMPAD9 = 0x69;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F12 = 0x7B;
inline constexpr int VK_F13 = 0x7C;
inline constexpr int VK_F24 = 0x87;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;
inline constexpr int VK_OEM_1 = 0xBA;
inline constexpr int VK_OEM_PLUS = 0xBB;
inline constexpr int VK_OEM_COMMA = 0xBC;
inline constexpr int VK_OEM_MINUS = 0xBD;
inline constexpr int VK_OEM_PERIOD = 0xBE;
inline constexpr int VK_OEM_2 = 0xBF;
inline constexpr int VK_OEM_3 = 0xC0;
inline constexpr int VK_OEM_4 = 0xDB;
inline constexpr int VK_OEM_5 = 0xDC;
inline constexpr int VK_OEM_6 = 0xDD;
inline constexpr int VK_OEM_7 = 0xDE;
inline constexpr int VK_OEM_102 = 0xE2;

// Touch.
inline constexpr ULONG TWF_WANTPALM = 0x00000002;
inline constexpr DWORD TOUCHEVENTF_MOVE = 0x0001;
inline constexpr DWORD TOUCHEVENTF_DOWN = 0x0002;
inline constexpr DWORD TOUCHEVENTF_UP = 0x0004;
inline constexpr DWORD TOUCHEVENTF_PRIMARY = 0x0010;

// x and y in hundredths of a screen pixel.
struct TOUCHINPUT {
  LONG x;
  LONG y;
  HANDLE hSource;
  DWORD dwID;
  DWORD dwFlags;
  DWORD dwMask;
  DWORD dwTime;
  ULONG_PTR dwExtraInfo;
  DWORD cxContact;
  DWORD cyContact;
};

// Window calls run on the main thread, which also starts SDL video with the first of them.

// Classes are told apart by name; the icon, cursor and brush are not used.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// Only the arrow (IDC_ARROW with no instance) exists.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Icons cannot be loaded yet: both answer null and windows go without an icon.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);

// A hidden SDL window (borderless for WS_POPUP) whose client area is the outer size less what
// AdjustWindowRectEx adds. WM_SIZE reaches the procedure before the call returns.
// With WS_CHILD, the classes "Static" and "Button" make a child control of the parent (the menu
// argument its control ID): a record that nothing draws, destroyed with its parent.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Messages posted to the window are dropped with it, and its child controls destroyed.
BOOL DestroyWindow(HWND window);
// SW_SHOW, SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED, SW_MINIMIZE. Showing sends WM_ACTIVATE
// (WA_ACTIVE) at once, then raises and focuses the window; minimising sends WM_ACTIVATE
// (WA_INACTIVE). A changed client state or size sends WM_SIZE at once. Returns whether the
// window was visible.
BOOL ShowWindow(HWND window, int command);
// Sends WM_PAINT when the window needs painting.
BOOL UpdateWindow(HWND window);
// HWND_TOPMOST / HWND_NOTOPMOST keep the window above others or not. A changed client size
// sends WM_SIZE at once.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// GWL_STYLE and GWL_EXSTYLE. WS_POPUP makes the window borderless; the user may resize it only
// while WS_THICKFRAME and WS_MAXIMIZEBOX are both set.
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);
BOOL SetWindowTextW(HWND window, LPCWSTR text);
// 0x0 while minimised.
BOOL GetClientRect(HWND window, RECT* rect);
// The outer rectangle; the desktop window's is the primary screen.
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
// Adds the window manager's frame (nothing for WS_POPUP, or while the frame is unknown).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
HWND GetDesktopWindow();
// The primary screen and the virtual screen (the union of all screens).
int GetSystemMetrics(int index);
BOOL ValidateRect(HWND window, const RECT* rect);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
// The display counter: the cursor shows while it is 0 or more. Returns the new count.
int ShowCursor(BOOL show);
// Screen coordinates.
BOOL SetCursorPos(int x, int y);
// The main window while it has the keyboard focus, else null.
HWND GetFocus();
// Every window has its own device context.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// The queue. PeekMessageW supports only (msg, NULL, 0, 0, PM_REMOVE) and answers in this
// order: posted messages (SDL events are translated into posted messages when none wait),
// WM_PAINT, WM_EXITSIZEMOVE (once the user's moving and sizing has been quiet for 250 ms),
// WM_QUIT.
BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
// Puts WM_CHAR first in the queue for Backspace, Tab, Enter, Escape (8, 9, 13, 27) and
// Ctrl+letter (1-26); other characters come from text input.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
// Calls the window procedure directly.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Callable from any thread; a null window posts to the queue itself.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Returns 0; a WM_PAINT it receives validates the window.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// 0x8000 while the key is down, as translated from SDL; VK_SHIFT, VK_CONTROL and VK_MENU mean
// either side. Callable from any thread.
SHORT GetAsyncKeyState(int virtualKey);

// A registered window gets WM_TOUCH (one contact) for each finger event.
BOOL RegisterTouchWindow(HWND window, ULONG flags);
// Whether the window is registered; the flags are those of the registration.
BOOL IsTouchWindow(HWND window, ULONG* flags);
BOOL GetTouchInputInfo(HTOUCHINPUT touch, UINT count, TOUCHINPUT* inputs, int size);
BOOL CloseTouchInputHandle(HTOUCHINPUT touch);

}  // namespace winapi
