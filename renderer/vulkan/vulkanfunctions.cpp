/*
 * Fetches the Vulkan entry points by name into process-wide pointers. The function list is
 * expanded once to define the pointers and once to build a table that ties each name to its group
 * and pointer. LoadGroup walks that table, and the four loaders differ in the source they fetch
 * from. The library step must come first, as the others go through vkGetInstanceProcAddr, and the
 * device step also needs vkGetDeviceProcAddr from the instance step.
 */
#include "vulkanfunctions.h"

#include "core/apperrors.h"

#include <winapi/winapi_kernel.h>

namespace zyr {

#define ZYR_VK(group, name, required) PFN_##name name = nullptr;
#include "vulkanfunctions_list.h"
#undef ZYR_VK

namespace {

enum class Group { Library, Global, Instance, Device };

winapi::HMODULE g_library = nullptr;

struct Entry {
  Group group;
  const char* name;
  PFN_vkVoidFunction* slot;
  bool required;
};

// The name is turned into the lookup string and the pointer's address alike, so the two cannot
// drift apart.
#define ZYR_VK(group, name, required) {Group::group, #name, reinterpret_cast<PFN_vkVoidFunction*>(&name), required},
const Entry kEntries[] = {
#include "vulkanfunctions_list.h"
};
#undef ZYR_VK

template <class Fetch>
int LoadGroup(Group group, Fetch fetch) {
  for (const Entry& entry : kEntries) {
    if (entry.group != group) continue;
    *entry.slot = fetch(entry.name);
    // A missing optional function leaves its pointer null without an error, so its users must test
    // it first.
    if (!*entry.slot && entry.required) {
      ReportMessage("Error", __FILE__, __LINE__, "Vulkan function %s not found", entry.name);
      return kVulkanFunctionMissing;
    }
  }
  return 0;
}

}  // namespace

int LoadVulkanLibrary() {
  g_library = winapi::LoadLibraryA("vulkan-1.dll");  // the same handle each time
  if (!g_library) {
    ReportMessage("Error", __FILE__, __LINE__, "Vulkan DLL not found");
    return kVulkanNoLibrary;
  }
  return LoadGroup(Group::Library, [](const char* name) {
    return reinterpret_cast<PFN_vkVoidFunction>(winapi::GetProcAddress(g_library, name));
  });
}

int LoadGlobalFunctions() {
  if (!vkGetInstanceProcAddr) return kVulkanLibraryNotLoaded;
  // Vulkan asks for a null instance when fetching the functions that exist before one is created.
  return LoadGroup(Group::Global, [](const char* name) { return vkGetInstanceProcAddr(nullptr, name); });
}

int LoadInstanceFunctions(VkInstance instance) {
  if (!vkGetInstanceProcAddr) return kVulkanLibraryNotLoaded;
  if (!instance) return kVulkanNullHandle;
  return LoadGroup(Group::Instance, [instance](const char* name) { return vkGetInstanceProcAddr(instance, name); });
}

int LoadDeviceFunctions(VkDevice device) {
  if (!vkGetInstanceProcAddr || !vkGetDeviceProcAddr) return kVulkanLibraryNotLoaded;
  if (!device) return kVulkanNullHandle;
  return LoadGroup(Group::Device, [device](const char* name) { return vkGetDeviceProcAddr(device, name); });
}

}  // namespace zyr
