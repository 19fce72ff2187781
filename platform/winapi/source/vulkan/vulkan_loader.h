// The "vulkan-1.dll" module: the system's Vulkan loader behind a vkGetInstanceProcAddr of the
// layer's own, which turns the Win32 surface into a surface on the window's display.
#pragma once

#include <winapi/winapi_kernel.h>

namespace winapi {

// The opened loader library, or null.
void* OpenVulkanLoader();
// An export of the loader; "vkGetInstanceProcAddr" is the layer's wrapper.
FARPROC VulkanLoaderExport(void* library, LPCSTR name);

}  // namespace winapi
