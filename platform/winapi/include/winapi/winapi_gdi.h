// gdi32: device contexts, pixel formats, buffer swap; memory bitmaps and printing.
#pragma once

#include "winapi_types.h"

namespace winapi {

struct DeviceContextRecord;
struct BrushRecord;
using HDC = DeviceContextRecord*;
using HBRUSH = BrushRecord*;

inline constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr DWORD PFD_SUPPORT_COMPOSITION = 0x00008000;
inline constexpr BYTE PFD_TYPE_RGBA = 0;
inline constexpr BYTE PFD_MAIN_PLANE = 0;

struct PIXELFORMATDESCRIPTOR {
  WORD nSize{};
  WORD nVersion{};
  DWORD dwFlags{};
  BYTE iPixelType{};
  BYTE cColorBits{};
  BYTE cRedBits{};
  BYTE cRedShift{};
  BYTE cGreenBits{};
  BYTE cGreenShift{};
  BYTE cBlueBits{};
  BYTE cBlueShift{};
  BYTE cAlphaBits{};
  BYTE cAlphaShift{};
  BYTE cAccumBits{};
  BYTE cAccumRedBits{};
  BYTE cAccumGreenBits{};
  BYTE cAccumBlueBits{};
  BYTE cAccumAlphaBits{};
  BYTE cDepthBits{};
  BYTE cStencilBits{};
  BYTE cAuxBuffers{};
  BYTE iLayerType{};
  BYTE bReserved{};
  DWORD dwLayerMask{};
  DWORD dwVisibleMask{};
  DWORD dwDamageMask{};
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

// Two formats exist, both RGBA8 with 24 depth bits and double buffering: 1 without
// multisampling, and 2 with the samples the last successful wglChoosePixelFormatARB found.
// ChoosePixelFormat always answers 1.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Once per window. Re-creates the window's SDL window for OpenGL, keeping its title, place,
// size, state and styles.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// Needs the window's context current on this thread.
BOOL SwapBuffers(HDC dc);

// Printing. A printer's device context (from PrintDlgA) holds a white page raster; StretchBlt
// copies a memory bitmap onto it (nearest pixel). Ended documents go to the print spooler as one
// PPM file a page (`lp`), or to the test's list under winapi::test::SetPrinter.
struct BitmapRecord;
using HBITMAP = BitmapRecord*;
using HGDIOBJ = void*;

inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr DWORD SRCCOPY = 0x00CC0020;

struct DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;    // must be null: no output file
  LPCSTR lpszDatatype;  // must be null
  DWORD fwType;
};
static_assert(sizeof(DOCINFOA) == 40);

// HORZRES and VERTRES of a printer: the page in pixels; 0 for anything else.
int GetDeviceCaps(HDC dc, int index);
HDC CreateCompatibleDC(HDC dc);
// Only one plane of 32 bits: rows from the top, pixels blue, green, red, unused.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
// A bitmap into a memory context; the previous one (or null) comes back.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// From a memory context's bitmap to a printer's page, SRCCOPY only.
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD operation);
// Memory and printer contexts; a printer's unfinished document is dropped.
BOOL DeleteDC(HDC dc);
BOOL DeleteObject(HGDIOBJ object);
// A job number above 0, or SP_ERROR.
inline constexpr int SP_ERROR = -1;
int StartDocA(HDC dc, const DOCINFOA* document);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);

}  // namespace winapi
