// Choosing an image file with the open-file dialog, which starts in the user's pictures folder.
#include "frame/enginestartup.h"
#include "images/imagechooser.h"
#include "windowscore_window.h"
#include "zyr.h"

using namespace winapi;

namespace zyr {

// Runs the dialog over the main window and stores the chosen path; when nothing is chosen, path is
// left as it was.
bool PlatformChooseImage(ZYRString& path) {
  char picturesFolder[MAX_PATH] = "";
  if (!SHGetSpecialFolderPathA(nullptr, picturesFolder, CSIDL_MYPICTURES, TRUE)) picturesFolder[0] = 0;
  // Has to start empty, because the dialog takes the buffer's content as the file name to propose.
  char chosen[MAX_PATH] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  // Pairs of label and pattern, ended by an empty string: the literal's own terminator supplies
  // the second zero.
  dialog.lpstrFilter = "Image Files\0*.jpg;*.png;*.bmp\0";
  dialog.lpstrFile = chosen;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrInitialDir = picturesFolder;
  dialog.Flags = OFN_LONGNAMES | OFN_NONETWORKBUTTON | OFN_FILEMUSTEXIST;
  BOOL chose = FALSE;
  ShowOverMainWindow(static_cast<HWND>(PlatformGetWindowHandle()), [&] { chose = GetOpenFileNameA(&dialog); });
  if (!chose) {
    ZYRString message;
    message.Format("Open File Dialog Error: %d", int(CommDlgExtendedError()));
    Warning(message.GetStr());
    return false;
  }
  path.SetStr(chosen);
  return true;
}

}  // namespace zyr
