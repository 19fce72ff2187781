// The WGL extension functions the layer hands out through wglGetProcAddress.
#pragma once

#include <winapi/winapi_wgl.h>

namespace winapi {

BOOL wglChoosePixelFormatARB(HDC dc, const int* intAttributes, const FLOAT* floatAttributes,
                             UINT maxFormats, int* formats, UINT* formatCount);
BOOL wglSwapIntervalEXT(int interval);

}  // namespace winapi
