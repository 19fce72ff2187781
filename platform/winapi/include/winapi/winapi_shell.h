// shell32 and comdlg32: the per-user folders, opening with the user's programs, and the
// open-file dialog.
#pragma once

#include "winapi_gdi.h"
#include "winapi_types.h"
#include "winapi_user.h"

namespace winapi {

inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;

// CSIDL_LOCAL_APPDATA is $XDG_DATA_HOME when that is absolute, else $HOME/.local/share;
// CSIDL_PERSONAL (the documents) is $XDG_DOCUMENTS_DIR when that is absolute, else
// $HOME/Documents; CSIDL_MYPICTURES likewise $XDG_PICTURES_DIR or $HOME/Pictures. With
// CSIDL_FLAG_CREATE a missing folder is made (mode 0700). The path has no trailing "/" and must
// fit MAX_PATH characters.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
// The same folders in UTF-8; path holds MAX_PATH bytes.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL create);

// Only the "open" operation (or none): `xdg-open target`, first on PATH, with the target as its
// one argument and no shell; it is reaped in the background. Parameters and folder must be null.
// Returns 42 once xdg-open started, 31 (SE_ERR_NOASSOC) without xdg-open or for another
// operation, 2 (SE_ERR_FNF) for an absolute path that does not exist.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_NOASSOC = 31;
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        int showCommand);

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
  LPCSTR lpstrInitialDir;  // where zenity starts, when given
  DWORD Flags;  // zenity offers existing files only, whatever the flags
};

// Runs `zenity --file-selection`, first on PATH, with one --file-filter per filter pair, and
// waits for it. The chosen path lands in lpstrFile (UTF-8). Cancelling gives FALSE with
// CommDlgExtendedError 0; zenity missing or failing gives CDERR_INITIALIZATION; a path that
// does not fit gives FNERR_BUFFERTOOSMALL.
BOOL GetOpenFileNameA(OPENFILENAMEA* dialog);
// The error of this thread's last dialog, 0 when it ended normally.
DWORD CommDlgExtendedError();

inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_NOWARNING = 0x00000080;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
inline constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;

// Only the members the dialog reads or writes.
struct PRINTDLGA {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  DWORD Flags;
};

// No dialog is shown: the system's default printer is taken when the print spooler has one
// (`lpstat -d`), with an A4 page at 300 dots an inch; hDC is its context with PD_RETURNDC.
// Without one, FALSE and CommDlgExtendedError PDERR_NODEFAULTPRN.
BOOL PrintDlgA(PRINTDLGA* dialog);

}  // namespace winapi
