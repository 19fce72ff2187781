/*
 * Keeps registered window classes as pairs of name and procedure, which are looked up by name. A
 * cursor exists for the system arrow; icons and images load as null.
 */
#include <string>
#include <vector>

#include "user/user_window.h"

namespace winapi {

struct CursorRecord {};

namespace {

struct WindowClass {
  std::wstring name;
  WNDPROC procedure;
};

std::vector<WindowClass>& Classes() {
  static std::vector<WindowClass> classes;
  return classes;
}

CursorRecord arrow;

}  // namespace

WNDPROC ClassProcedure(LPCWSTR className) {
  if (!className) return nullptr;
  for (const WindowClass& windowClass : Classes())
    if (windowClass.name == className) return windowClass.procedure;
  return nullptr;
}

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  // A wrong structure size, a missing procedure or name, or a name already registered gives 0 and
  // changes nothing.
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpfnWndProc ||
      !windowClass->lpszClassName || ClassProcedure(windowClass->lpszClassName))
    return 0;
  Classes().push_back({windowClass->lpszClassName, windowClass->lpfnWndProc});
  // Atoms follow the position in the list: the first class gets 0xC000, the second 0xC001.
  return ATOM(0xC000 + Classes().size() - 1);
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  return !instance && name == IDC_ARROW ? &arrow : nullptr;
}

HICON LoadIconW(HINSTANCE, LPCWSTR) { return nullptr; }

HANDLE LoadImageA(HINSTANCE, LPCSTR, UINT, int, int, UINT) { return nullptr; }

}  // namespace winapi
