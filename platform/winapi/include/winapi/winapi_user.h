// user32: message boxes.
#pragma once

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

}  // namespace winapi
