// The engine's start-up order under X: the window is shown, then OpenGL or Vulkan attaches to it,
// which makes its SDL window anew. A person sees one window: the only one the display ever maps
// is the one that stays, so a tool that found it early keeps it.
#include <SDL2/SDL_syswm.h>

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

// Watches, on a display connection of its own, which top-level windows get mapped.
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

  // The windows mapped since the watch began, in order.
  std::vector<Window> Mapped() {
    XSync(display, False);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) mapped.push_back(event.xmap.window);
    }
    return mapped;
  }

  Display* const display;

 private:
  std::vector<Window> mapped;
};

Window XWindowOf(HWND window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(test::SdlWindow(window), &info) ? info.info.x11.window : 0;
}

class FirstMap : public zyrtest::X11WindowTest {};

TEST_F(FirstMap, TheWindowShownBeforeItsGraphicsIsMappedOnceAsTheOneThatStays) {
  const struct {
    const char* name;
    bool (*attach)(HWND);
  } cases[] = {{"OpenGL", AttachOpenGL}, {"Vulkan", AttachVulkan}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapWatch watch;
    ASSERT_NE(watch.display, nullptr);
    HWND shown = MakeWindow();
    ShowWindow(shown, SW_SHOW);
    ASSERT_TRUE(c.attach(shown));
    Pump();
    const Window stays = XWindowOf(shown);
    ASSERT_NE(stays, 0u);
    EXPECT_EQ(watch.Mapped(), std::vector<Window>{stays});
    EXPECT_TRUE(SDL_GetWindowFlags(test::SdlWindow(shown)) & SDL_WINDOW_SHOWN);
  }
}

// A window without graphics shows as soon as the program reads its messages.
TEST_F(FirstMap, AWindowWithoutGraphicsShowsWhenTheQueueIsRead) {
  MapWatch watch;
  ASSERT_NE(watch.display, nullptr);
  HWND shown = MakeWindow();
  ShowWindow(shown, SW_SHOW);
  Pump();
  EXPECT_EQ(watch.Mapped(), std::vector<Window>{XWindowOf(shown)});
  EXPECT_TRUE(SDL_GetWindowFlags(test::SdlWindow(shown)) & SDL_WINDOW_SHOWN);
}

}  // namespace
