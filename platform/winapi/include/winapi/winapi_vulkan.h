// The Win32 surface of Vulkan. The system's Vulkan loader is reached through LoadLibraryA
// ("vulkan-1.dll") and GetProcAddress ("vkGetInstanceProcAddr"); the layer answers the Win32
// surface calls itself and makes the surface on the window's own display connection.
#pragma once

#ifndef VK_NO_PROTOTYPES
#define VK_NO_PROTOTYPES
#endif
#include <vulkan/vulkan_core.h>

#include "winapi_user.h"

namespace winapi {

inline constexpr char VK_KHR_WIN32_SURFACE_EXTENSION_NAME[] = "VK_KHR_win32_surface";
inline constexpr VkStructureType VK_STRUCTURE_TYPE_WIN32_SURFACE_CREATE_INFO_KHR = VkStructureType(1000009000);

using VkWin32SurfaceCreateFlagsKHR = VkFlags;
struct VkWin32SurfaceCreateInfoKHR {
  VkStructureType sType;
  const void* pNext;
  VkWin32SurfaceCreateFlagsKHR flags;
  HINSTANCE hinstance;
  HWND hwnd;
};
using PFN_vkCreateWin32SurfaceKHR = VkResult (*)(VkInstance instance, const VkWin32SurfaceCreateInfoKHR* createInfo,
                                                 const VkAllocationCallbacks* allocator, VkSurfaceKHR* surface);

}  // namespace winapi
