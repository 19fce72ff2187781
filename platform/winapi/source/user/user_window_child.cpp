// Child controls of the predefined classes "Static" and "Button": records of their place, text
// and control ID, drawn by nobody. They go with their parent.
#include <algorithm>
#include <cwchar>

#include <winapi/test.h>

#include "user/user_window.h"

namespace winapi {
namespace {

// Deriving from WindowRecord lets the address serve as an HWND. Its sdl stays null, so it must not
// enter Windows(), whose users hand sdl to SDL.
struct ChildRecord : WindowRecord {
  HWND parent = nullptr;
  std::string className;
  std::string text;
  int controlId = 0;
  RECT placement{};
};

std::vector<ChildRecord*>& Children() {
  static std::vector<ChildRecord*> children;
  return children;
}

ChildRecord* LiveChild(HWND window) {
  for (ChildRecord* child : Children())
    if (child == window) return child;
  return nullptr;
}

}  // namespace

bool IsControlClass(LPCWSTR className) {
  return className && (std::wcscmp(className, L"Static") == 0 || std::wcscmp(className, L"Button") == 0);
}

HWND CreateChildWindow(LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width, int height, HWND parent,
                       HMENU menu) {
  // The parent may itself be a child control, so records can nest.
  if (!Live(parent) && !LiveChild(parent)) return nullptr;
  auto* child = new ChildRecord;
  child->style = style;
  child->parent = parent;
  child->className = Utf8(className);
  child->text = Utf8(text);
  // For a child window the menu argument carries the control ID.
  child->controlId = int(reinterpret_cast<intptr_t>(menu));
  // Stored as edges: place (10, 20) with size 100 x 30 becomes {10, 20, 110, 50}, and ChildWindows
  // subtracts to get the size back.
  child->placement = {x, y, x + width, y + height};
  Children().push_back(child);
  return child;
}

bool DestroyChildWindow(HWND window) {
  ChildRecord* child = LiveChild(window);
  if (!child) return false;
  // Descendants go first, while this record's address still identifies their parent.
  DestroyChildrenOf(child);
  std::erase(Children(), child);
  delete child;
  return true;
}

void DestroyChildrenOf(HWND parent) {
  // Each destruction erases entries, possibly several through the recursion, so the size is read
  // again and the index stays put. Descendants are created after their parent and sit behind it,
  // so entries before the index do not move.
  for (size_t i = 0; i < Children().size();) {
    if (Children()[i]->parent == parent) DestroyChildWindow(Children()[i]);
    else ++i;
  }
}

HWND ParentOf(HWND child) {
  const ChildRecord* record = LiveChild(child);
  return record ? record->parent : nullptr;
}

std::vector<test::ChildWindow> test::ChildWindows(HWND parent) {
  std::vector<ChildWindow> found;
  for (ChildRecord* child : Children())
    if (child->parent == parent)
      found.push_back({child, child->className, child->text, child->controlId, child->style, child->placement.left,
                       child->placement.top, child->placement.right - child->placement.left,
                       child->placement.bottom - child->placement.top});
  return found;
}

}  // namespace winapi
