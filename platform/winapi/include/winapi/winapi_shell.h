// shell32 and comdlg32: the per-user data folder and the open-file dialog.
#pragma once

#include "winapi_types.h"

namespace winapi {

inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;

// Only CSIDL_LOCAL_APPDATA, which is $XDG_DATA_HOME when that is absolute, else
// $HOME/.local/share; with CSIDL_FLAG_CREATE a missing folder is made (mode 0700). The path has
// no trailing "/" and must fit MAX_PATH characters.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);

inline constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_LONGNAMES = 0x00200000;

inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Only the members the dialog reads or writes.
struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  LPCSTR lpstrFilter;  // pairs of display name and patterns ("*.a;*.b"), each 0-ended, then a 0
  LPSTR lpstrFile;
  DWORD nMaxFile;
  DWORD Flags;  // zenity offers existing files only, whatever the flags
};

// Runs `zenity --file-selection`, first on PATH, with one --file-filter per filter pair, and
// waits for it. The chosen path lands in lpstrFile (UTF-8). Cancelling gives FALSE with
// CommDlgExtendedError 0; zenity missing or failing gives CDERR_INITIALIZATION; a path that
// does not fit gives FNERR_BUFFERTOOSMALL.
BOOL GetOpenFileNameA(OPENFILENAMEA* dialog);
// The error of this thread's last dialog, 0 when it ended normally.
DWORD CommDlgExtendedError();

}  // namespace winapi
