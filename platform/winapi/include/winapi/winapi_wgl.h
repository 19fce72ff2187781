// opengl32: WGL contexts and function lookup, and the two WGL extensions the renderer fetches.
// OpenGL 1.1 itself comes from the system's <GL/gl.h> and libGL.
#pragma once

#include "winapi_gdi.h"
#include "winapi_types.h"

namespace winapi {

struct GLContextRecord;
using HGLRC = GLContextRecord*;
// Windows returns an INT_PTR function; void (*)() is the generic function pointer compilers let
// casts to and from without a warning.
using PROC = void (*)();
using FLOAT = float;

// Needs a pixel format on the window. The thread's current context stays current.
HGLRC wglCreateContext(HDC dc);
// A null context makes none current.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
// "wgl*" names give the layer's own functions (wglChoosePixelFormatARB, wglSwapIntervalEXT)
// or null; other names go to the OpenGL driver.
PROC wglGetProcAddress(LPCSTR name);

// wglChoosePixelFormatARB attributes and values.
inline constexpr int WGL_DRAW_TO_WINDOW_ARB = 0x2001;
inline constexpr int WGL_ACCELERATION_ARB = 0x2003;
inline constexpr int WGL_SUPPORT_OPENGL_ARB = 0x2010;
inline constexpr int WGL_DOUBLE_BUFFER_ARB = 0x2011;
inline constexpr int WGL_COLOR_BITS_ARB = 0x2014;
inline constexpr int WGL_ALPHA_BITS_ARB = 0x201B;
inline constexpr int WGL_DEPTH_BITS_ARB = 0x2022;
inline constexpr int WGL_STENCIL_BITS_ARB = 0x2023;
inline constexpr int WGL_FULL_ACCELERATION_ARB = 0x2027;
inline constexpr int WGL_SAMPLE_BUFFERS_ARB = 0x2041;
inline constexpr int WGL_SAMPLES_ARB = 0x2042;

// Reads only WGL_SAMPLES_ARB from the zero-ended list: the samples are tried once per count on
// a hidden 1x1 window. Success gives format 2; failure FALSE with no formats.
using PFNWGLCHOOSEPIXELFORMATARBPROC = BOOL (*)(HDC dc, const int* intAttributes,
                                                const FLOAT* floatAttributes, UINT maxFormats,
                                                int* formats, UINT* formatCount);
// FALSE where the driver refuses (X11 under Xvfb); nothing is retried.
using PFNWGLSWAPINTERVALEXTPROC = BOOL (*)(int interval);

}  // namespace winapi
