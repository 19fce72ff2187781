/*
 * Lets a program written for the Win32 Vulkan surface run on the system's loader. OpenVulkanLoader
 * must succeed first, because the wrappers reach the real loader through the pointer it stores.
 * GetInstanceProcAddr then hands out wrappers for a few commands and the loader's own functions
 * for the rest. The wrappers advertise the Win32 surface extension, swap it for the real ones when
 * an instance is created, and build the surface to match. They share one cached choice of
 * replacement, made on first need and kept afterwards.
 */
#include "vulkan/vulkan_loader.h"

#include <SDL_vulkan.h>
#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

#include <winapi/winapi_vulkan.h>

#include "user/user_window.h"

namespace winapi {
namespace {

constexpr char kHeadlessSurface[] = "VK_EXT_headless_surface";

PFN_vkGetInstanceProcAddr realGetInstanceProcAddr = nullptr;

// What stands in for the Win32 surface extension: SDL's surface extensions for the display,
// or, without a display, the headless surface. Empty when the loader offers neither.
struct SurfaceReplacement {
  // Set as soon as the search begins, so a search that found nothing is not repeated either.
  bool known = false;
  bool headless = false;
  std::vector<std::string> extensions;
};
// Kept at namespace scope because CreateInstance passes pointers into these strings to the loader.
SurfaceReplacement replacement;

// Asks for the count, then for the data. Anything but VK_SUCCESS on the second call, VK_INCOMPLETE
// included, gives an empty list, and the last resize drops entries that were not written.
std::vector<VkExtensionProperties> OfferedExtensions() {
  auto enumerate = reinterpret_cast<PFN_vkEnumerateInstanceExtensionProperties>(
      realGetInstanceProcAddr(nullptr, "vkEnumerateInstanceExtensionProperties"));
  uint32_t count = 0;
  std::vector<VkExtensionProperties> offered;
  if (enumerate && enumerate(nullptr, &count, nullptr) == VK_SUCCESS) {
    offered.resize(count);
    if (enumerate(nullptr, &count, offered.data()) != VK_SUCCESS) count = 0;
    offered.resize(count);
  }
  return offered;
}

bool Offered(const std::vector<VkExtensionProperties>& offered, const char* name) {
  for (const VkExtensionProperties& extension : offered)
    if (std::strcmp(extension.extensionName, name) == 0) return true;
  return false;
}

// The list passed in matters only on the first call; later calls return the cached answer.
const SurfaceReplacement& Replacement(const std::vector<VkExtensionProperties>& offered) {
  if (replacement.known) return replacement;
  replacement.known = true;
  unsigned count = 0;
  // Video has to be running before SDL can load Vulkan for it. A failure at any of these steps
  // falls through to the headless check below.
  if (StartVideo() && SDL_Vulkan_LoadLibrary(nullptr) == 0 &&
      SDL_Vulkan_GetInstanceExtensions(nullptr, &count, nullptr)) {
    std::vector<const char*> names(count);
    SDL_Vulkan_GetInstanceExtensions(nullptr, &count, names.data());
    for (const char* name : names) {
      // SDL's extensions are taken all together or not at all: one that the loader lacks clears
      // those already added, and the headless surface is tried instead.
      if (!Offered(offered, name)) {
        replacement.extensions.clear();
        break;
      }
      replacement.extensions.emplace_back(name);
    }
    if (!replacement.extensions.empty()) return replacement;
  }
  if (Offered(offered, kHeadlessSurface)) {
    replacement.headless = true;
    // The headless extension builds on VK_KHR_surface, so both names are enabled.
    replacement.extensions = {"VK_KHR_surface", kHeadlessSurface};
  }
  return replacement;
}

VKAPI_ATTR VkResult VKAPI_CALL EnumerateInstanceExtensionProperties(const char* layer, uint32_t* count,
                                                                     VkExtensionProperties* properties) {
  auto enumerate = reinterpret_cast<PFN_vkEnumerateInstanceExtensionProperties>(
      realGetInstanceProcAddr(nullptr, "vkEnumerateInstanceExtensionProperties"));
  // Queries about a layer go to the loader unchanged, as the Win32 entry belongs to the general
  // list only.
  if (layer || !count) return enumerate(layer, count, properties);
  std::vector<VkExtensionProperties> offered = OfferedExtensions();
  // The Win32 extension is advertised only when something can stand in for it.
  if (!Replacement(offered).extensions.empty()) {
    VkExtensionProperties win32{};
    std::strcpy(win32.extensionName, VK_KHR_WIN32_SURFACE_EXTENSION_NAME);
    win32.specVersion = 6;
    offered.push_back(win32);
  }
  if (!properties) {
    *count = uint32_t(offered.size());
    return VK_SUCCESS;
  }
  // With 20 extensions and room for 5, 5 are copied, count becomes 5 and the result is
  // VK_INCOMPLETE.
  const uint32_t copied = *count < offered.size() ? *count : uint32_t(offered.size());
  std::memcpy(properties, offered.data(), copied * sizeof(VkExtensionProperties));
  *count = copied;
  return copied < offered.size() ? VK_INCOMPLETE : VK_SUCCESS;
}

// Passes on the caller's extension names, except that the Win32 one is taken out and the
// replacements are put in. A caller that did not ask for the Win32 surface gets no additions.
VKAPI_ATTR VkResult VKAPI_CALL CreateInstance(const VkInstanceCreateInfo* info, const VkAllocationCallbacks* allocator,
                                              VkInstance* instance) {
  auto create = reinterpret_cast<PFN_vkCreateInstance>(realGetInstanceProcAddr(nullptr, "vkCreateInstance"));
  std::vector<const char*> names;
  bool win32 = false;
  for (uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
    const char* name = info->ppEnabledExtensionNames[i];
    if (std::strcmp(name, VK_KHR_WIN32_SURFACE_EXTENSION_NAME) == 0) win32 = true;
    else names.push_back(name);
  }
  if (win32) {
    for (const std::string& extension : Replacement(OfferedExtensions()).extensions) {
      bool present = false;
      // The caller usually names VK_KHR_surface itself, and a replacement may name it again, so
      // duplicates are skipped.
      for (const char* name : names) present = present || extension == name;
      if (!present) names.push_back(extension.c_str());
    }
  }
  // A shallow copy keeps the caller's layers, application info and pNext chain. The names vector
  // must outlive the create call, because the copy points into it.
  VkInstanceCreateInfo replaced = *info;
  replaced.enabledExtensionCount = uint32_t(names.size());
  replaced.ppEnabledExtensionNames = names.data();
  return create(&replaced, allocator, instance);
}

// The surface lives on the window's SDL window, which is made again with Vulkan when it has none.
VKAPI_ATTR VkResult VKAPI_CALL CreateWin32Surface(VkInstance instance, const VkWin32SurfaceCreateInfoKHR* info,
                                                  const VkAllocationCallbacks* allocator, VkSurfaceKHR* surface) {
  // The choice is made while extensions are listed or an instance is created; without one there is
  // no surface to build.
  if (!replacement.known || replacement.extensions.empty()) return VK_ERROR_EXTENSION_NOT_PRESENT;
  // The headless surface needs no window, so this branch comes before the window handle is looked
  // at.
  if (replacement.headless) {
    auto create = reinterpret_cast<PFN_vkCreateHeadlessSurfaceEXT>(
        realGetInstanceProcAddr(instance, "vkCreateHeadlessSurfaceEXT"));
    VkHeadlessSurfaceCreateInfoEXT headless{};
    headless.sType = VK_STRUCTURE_TYPE_HEADLESS_SURFACE_CREATE_INFO_EXT;
    return create ? create(instance, &headless, allocator, surface) : VK_ERROR_EXTENSION_NOT_PRESENT;
  }
  WindowRecord* window = info ? Live(info->hwnd) : nullptr;
  if (!window || !window->sdl) return VK_ERROR_INITIALIZATION_FAILED;
  if (window->pixelFormat) return VK_ERROR_NATIVE_WINDOW_IN_USE_KHR;
  if (!window->vulkan) {
    // The mark is set before the window is made again and taken back on failure, so a later call
    // tries once more.
    window->vulkan = true;
    if (!RecreateSdlWindow(*window)) {
      window->vulkan = false;
      return VK_ERROR_INITIALIZATION_FAILED;
    }
  }
  return SDL_Vulkan_CreateSurface(window->sdl, instance, surface) ? VK_SUCCESS : VK_ERROR_INITIALIZATION_FAILED;
}

// Commands that exist before an instance are wrapped only for a null instance, and the surface
// command only for a real one. Other combinations go to the loader.
VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL GetInstanceProcAddr(VkInstance instance, const char* name) {
  if (!name) return nullptr;
  // Returns itself, so that a program which looks the function up again stays behind the wrappers.
  if (std::strcmp(name, "vkGetInstanceProcAddr") == 0) return reinterpret_cast<PFN_vkVoidFunction>(GetInstanceProcAddr);
  if (!instance && std::strcmp(name, "vkEnumerateInstanceExtensionProperties") == 0)
    return reinterpret_cast<PFN_vkVoidFunction>(EnumerateInstanceExtensionProperties);
  if (!instance && std::strcmp(name, "vkCreateInstance") == 0)
    return reinterpret_cast<PFN_vkVoidFunction>(CreateInstance);
  if (instance && std::strcmp(name, "vkCreateWin32SurfaceKHR") == 0)
    return reinterpret_cast<PFN_vkVoidFunction>(CreateWin32Surface);
  return realGetInstanceProcAddr(instance, name);
}

}  // namespace

void* OpenVulkanLoader() {
  void* library = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
  if (library) realGetInstanceProcAddr = reinterpret_cast<PFN_vkGetInstanceProcAddr>(dlsym(library, "vkGetInstanceProcAddr"));
  // A library without the entry point is closed and reported as null, just like one that could not
  // be opened.
  if (library && !realGetInstanceProcAddr) {
    dlclose(library);
    library = nullptr;
  }
  return library;
}

FARPROC VulkanLoaderExport(void* library, LPCSTR name) {
  if (std::strcmp(name, "vkGetInstanceProcAddr") == 0) return reinterpret_cast<FARPROC>(GetInstanceProcAddr);
  return reinterpret_cast<FARPROC>(dlsym(library, name));
}

}  // namespace winapi
