// The Vulkan renderer's table of entry points: one process-wide pointer per function, null until
// fetched. Nothing of Vulkan is linked; the loader library is opened at run time and every
// function is fetched by name in four steps. The library stays loaded for the life of the process.
#pragma once

#include <winapi/winapi_vulkan.h>

namespace zyr {

using winapi::PFN_vkCreateWin32SurfaceKHR;

#define ZYR_VK(group, name, required) extern PFN_##name name;
#include "vulkanfunctions_list.h"
#undef ZYR_VK

// Results of the loader steps; the other codes of the renderer continue this numbering.
enum VulkanLoaderResult : int {
  kVulkanNoLibrary = 3,        // "Vulkan DLL not found"
  kVulkanLibraryNotLoaded = 4,  // a later step asked for before the library step succeeded
  kVulkanNullHandle = 5,
  kVulkanFunctionMissing = 6,  // "Vulkan function %s not found"
};

// Each step fetches its group in table order and stops at the first missing required entry.
// Entries fetched before a failure stay in the table.
int LoadVulkanLibrary();
int LoadGlobalFunctions();
int LoadInstanceFunctions(VkInstance instance);  // includes vkGetDeviceProcAddr
int LoadDeviceFunctions(VkDevice device);

}  // namespace zyr
