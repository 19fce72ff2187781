// gdi32: device contexts, pixel formats, buffer swap.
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

}  // namespace winapi
