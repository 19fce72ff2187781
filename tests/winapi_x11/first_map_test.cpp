// The engine's start-up order under X: the window is shown, then OpenGL or Vulkan attaches to it,
// which makes its SDL window anew. A person sees one window: the only one the display ever maps
// is the one that stays, so a tool that found it early keeps it.
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <vector>

#include <winapi/winapi_vulkan.h>

#include "x11_fixture.h"

using namespace winapi;

namespace {

constexpr PIXELFORMATDESCRIPTOR kFormat{.nSize = sizeof(PIXELFORMATDESCRIPTOR), .nVersion = 1,
                                        .dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
                                        .iPixelType = PFD_TYPE_RGBA, .cColorBits = 32, .cDepthBits = 24};

bool AttachOpenGL(HWND window) {
  HDC dc = GetDC(window);
  return SetPixelFormat(dc, ChoosePixelFormat(dc, &kFormat), &kFormat);
}

// An instance with the Win32 surface, and a surface on the window, as the Vulkan renderer makes.
bool AttachVulkan(HWND window) {
  const auto getProc = reinterpret_cast<PFN_vkGetInstanceProcAddr>(
      GetProcAddress(LoadLibraryA("vulkan-1.dll"), "vkGetInstanceProcAddr"));
  if (!getProc) return false;
  const auto createInstance = reinterpret_cast<PFN_vkCreateInstance>(getProc(nullptr, "vkCreateInstance"));
  const char* extensions[] = {"VK_KHR_surface", VK_KHR_WIN32_SURFACE_EXTENSION_NAME};
  VkInstanceCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
  info.enabledExtensionCount = 2;
  info.ppEnabledExtensionNames = extensions;
  VkInstance instance = VK_NULL_HANDLE;
  if (createInstance(&info, nullptr, &instance) != VK_SUCCESS) return false;
  const auto createSurface =
      reinterpret_cast<PFN_vkCreateWin32SurfaceKHR>(getProc(instance, "vkCreateWin32SurfaceKHR"));
  VkWin32SurfaceCreateInfoKHR surfaceInfo{};
  surfaceInfo.sType = winapi::VK_STRUCTURE_TYPE_WIN32_SURFACE_CREATE_INFO_KHR;
  surfaceInfo.hwnd = window;
  VkSurfaceKHR surface = VK_NULL_HANDLE;
  const bool made = createSurface(instance, &surfaceInfo, nullptr, &surface) == VK_SUCCESS;
  if (made)
    reinterpret_cast<PFN_vkDestroySurfaceKHR>(getProc(instance, "vkDestroySurfaceKHR"))(instance, surface, nullptr);
  reinterpret_cast<PFN_vkDestroyInstance>(getProc(instance, "vkDestroyInstance"))(instance, nullptr);
  return made;
}

// Watches, on a display connection of its own, which top-level windows of one size get mapped.
// Other programs share the display: the size tells this test's windows from theirs.
class MapWatch {
 public:
  MapWatch() : display(XOpenDisplay(nullptr)) {
    if (!display) return;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);  // watching from here on
  }
  ~MapWatch() {
    if (display) XCloseDisplay(display);
  }

  // The windows of that size mapped since the watch began, in order.
  std::vector<Window> Mapped(int width, int height) {
    XSync(display, False);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify && event.xcreatewindow.width == width && event.xcreatewindow.height == height)
        sized.push_back(event.xcreatewindow.window);
      if (event.type == MapNotify && std::find(sized.begin(), sized.end(), event.xmap.window) != sized.end())
        mapped.push_back(event.xmap.window);
    }
    return mapped;
  }

  Display* const display;

 private:
  std::vector<Window> sized, mapped;
};

Window XWindowOf(HWND window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(test::SdlWindow(window), &info) ? info.info.x11.window : 0;
}

// Shown at once, as the start-up shell shows its window; the client area is the size given.
HWND MakeShownWindow(int width, int height) {
  HWND made = CreateWindowExW(0, L"RECORDING", L"Window", WS_OVERLAPPEDWINDOW, 100, 50, width, height, nullptr,
                              nullptr, nullptr, nullptr);
  if (made) ShowWindow(made, SW_SHOW);
  return made;
}

class FirstMap : public zyrtest::X11WindowTest {};

TEST_F(FirstMap, TheWindowShownBeforeItsGraphicsIsMappedOnceAsTheOneThatStays) {
  const struct {
    const char* name;
    bool (*attach)(HWND);
    int width, height;
  } cases[] = {{"OpenGL", AttachOpenGL, 311, 197}, {"Vulkan", AttachVulkan, 313, 199}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapWatch watch;
    ASSERT_NE(watch.display, nullptr);
    HWND shown = MakeShownWindow(c.width, c.height);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(c.attach(shown));
    Pump();
    const Window stays = XWindowOf(shown);
    ASSERT_NE(stays, 0u);
    EXPECT_EQ(watch.Mapped(c.width, c.height), std::vector<Window>{stays});
    EXPECT_TRUE(SDL_GetWindowFlags(test::SdlWindow(shown)) & SDL_WINDOW_SHOWN);
    DestroyWindow(shown);
  }
}

// A window without graphics shows as soon as the program reads its messages.
TEST_F(FirstMap, AWindowWithoutGraphicsShowsWhenTheQueueIsRead) {
  MapWatch watch;
  ASSERT_NE(watch.display, nullptr);
  HWND shown = MakeShownWindow(317, 201);
  ASSERT_NE(shown, nullptr);
  Pump();
  EXPECT_EQ(watch.Mapped(317, 201), std::vector<Window>{XWindowOf(shown)});
  EXPECT_TRUE(SDL_GetWindowFlags(test::SdlWindow(shown)) & SDL_WINDOW_SHOWN);
  DestroyWindow(shown);
}

}  // namespace
