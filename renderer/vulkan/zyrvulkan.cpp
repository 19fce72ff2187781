// The renderer object, its constant answers, its environment switches, and the extension names the engine collects for it.
#include "zyrvulkan.h"

#include "rendererselect.h"
#include "vulkanchoice.h"
#include "zyr.h"
#include "core/zyrstring.h"

#include <winapi/winapi_kernel.h>

namespace zyr {
namespace {

// Set by the constructor and cleared by the destructor; it does not own the renderer.
VulkanRenderer* g_vulkanRenderer = nullptr;
cArray<ZYRString> g_requestedDeviceExtensions{0};
cArray<ZYRString> g_requestedInstanceExtensions{0};

// Stores pointers to the text without copying it, so the strings must outlive the use of the
// names.
void AddNames(cArray<const char>& names, const cArray<ZYRString>& list) {
  for (uint32_t i = 0; i < list.GetCount(); ++i) names.Add(list.GetItem(i)->GetStr());
}

// Clearing after the deletes leaves an empty list that can be filled again.
void FreeRequests(cArray<ZYRString>& list) {
  for (uint32_t i = 0; i < list.GetCount(); ++i) delete list.GetItem(i);
  list.Clear();
}

}  // namespace

VulkanRenderer::VulkanRenderer() : validation(VulkanSwitchOn("ZYR_VULKAN_VALIDATION")) { g_vulkanRenderer = this; }

// Heap memory only: CleanUp destroyed the Vulkan objects.
VulkanRenderer::~VulkanRenderer() {
  delete[] swapChainImages;
  delete[] swapChainViews;
  delete[] screenFrameBuffers;
  delete[] samplers;
  // The test keeps the entry of a newer renderer when an older one is destroyed after it.
  if (g_vulkanRenderer == this) g_vulkanRenderer = nullptr;
}

VulkanRenderer* GetVulkanRenderer() { return g_vulkanRenderer; }

bool VulkanSwitchOn(const char* name) {
  char value[4] = {};
  // The call returns the length without the terminator, or the size needed when the value does not
  // fit. So "1" gives 1 and passes, "10" gives 2, "1234" gives 5 and an unset variable 0.
  return winapi::GetEnvironmentVariableA(name, value, sizeof value) == 1 && value[0] == '1';
}

void VulkanRenderer::AddDeviceExtensions(const cArray<ZYRString>& list) { AddNames(deviceExtensions, list); }
void VulkanRenderer::AddInstanceExtensions(const cArray<ZYRString>& list) { AddNames(instanceExtensions, list); }

int VulkanRenderer::GetIdentifier() { return kRendererVulkan; }
const char* VulkanRenderer::GetRendererName() { return "Vulkan"; }
int VulkanRenderer::QueryFlag1() { return 1; }
int VulkanRenderer::QueryFlag2() { return 1; }
void VulkanRenderer::ResetInternalState() {}
void VulkanRenderer::ClearImageBindings() {}
void* VulkanRenderer::GetPhysicalDevice() { return physicalDevice; }
uint32_t VulkanRenderer::GetImageInternalID(RendererImage*) { return 0; }

// The lists are read here once; names requested later do not reach a renderer that already exists.
Renderer* MakeVulkanRenderer() {
  auto* renderer = new VulkanRenderer;
  renderer->AddDeviceExtensions(g_requestedDeviceExtensions);
  renderer->AddInstanceExtensions(g_requestedInstanceExtensions);
  return renderer;
}

// Renderers point into these strings, so call it only when none will read its extension names
// again.
void FreeVulkanExtensionRequests() {
  FreeRequests(g_requestedDeviceExtensions);
  FreeRequests(g_requestedInstanceExtensions);
}

void AddVulkanDeviceExtensions(const char* names) { AddExtensionRequests(g_requestedDeviceExtensions, names, true); }
void AddVulkanInstanceExtensions(const char* names) {
  AddExtensionRequests(g_requestedInstanceExtensions, names, false);
}

}  // namespace zyr
