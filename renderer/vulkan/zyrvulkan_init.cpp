// Init: the loader, the instance with optional validation, the device with its queues, and the
// memory allocator.
#include <cstring>
#include <vector>

#include "core/apperrors.h"
#include "vulkanchoice.h"
#include "zyrvulkan.h"

namespace zyr {
namespace {

// The successor of the older standard-validation layer name.
constexpr const char* kValidationLayer = "VK_LAYER_KHRONOS_validation";

// File-wide state shared by the callback that sets it and the code that clears it:
// RaiseValidationError, or Init when it fails. It stays set until one of them runs.
bool g_validationError = false;

// Lists the loader's layers with the usual pair of calls, one for the count and one for the data,
// and looks for an exact name. With no layers installed the loop does not run and the answer is
// false.
bool HasLayer(const char* name) {
  uint32_t count = 0;
  vkEnumerateInstanceLayerProperties(&count, nullptr);
  std::vector<VkLayerProperties> layers(count);
  // The second call writes back how many entries it filled, so the loop is bounded by count and
  // not by the vector's size.
  vkEnumerateInstanceLayerProperties(&count, layers.data());
  for (uint32_t i = 0; i < count; ++i)
    if (std::strcmp(layers[i].layerName, name) == 0) return true;
  return false;
}

// Takes the enumeration as a callable so that one body serves both the plain instance function and
// the lambda in CreateDevice that binds the physical device. It is called twice, first for the
// count and then for the data.
template <class Enumerate>
void ReportLayers(const char* title, Enumerate enumerate) {
  uint32_t count = 0;
  enumerate(&count, nullptr);
  std::vector<VkLayerProperties> layers(count);
  enumerate(&count, layers.data());
  ReportMessage("Info", __FILE__, __LINE__, "%s", title);
  for (uint32_t i = 0; i < count; ++i) ReportMessage("Info", __FILE__, __LINE__, "%s", layers[i].layerName);
}

// Linear search by exact name through an extension list already fetched; a count of zero gives
// false without touching the array.
bool Offers(const VkExtensionProperties* offered, uint32_t count, const char* name) {
  for (uint32_t i = 0; i < count; ++i)
    if (std::strcmp(offered[i].extensionName, name) == 0) return true;
  return false;
}

}  // namespace

// Called by the validation layer from inside whichever Vulkan call it objects to. It only logs and
// notes an error; RaiseValidationError turns the note into an exception later.
VKAPI_ATTR VkBool32 VKAPI_CALL ValidationMessageCallback(VkDebugReportFlagsEXT flags, VkDebugReportObjectTypeEXT,
                                                         uint64_t, size_t, int32_t, const char* layerPrefix,
                                                         const char* message, void*) {
  char tag[] = "-----";
  if (flags & VK_DEBUG_REPORT_INFORMATION_BIT_EXT) tag[0] = 'I';
  if (flags & VK_DEBUG_REPORT_DEBUG_BIT_EXT) tag[1] = 'D';
  if (flags & VK_DEBUG_REPORT_PERFORMANCE_WARNING_BIT_EXT) tag[2] = 'P';
  if (flags & VK_DEBUG_REPORT_WARNING_BIT_EXT) tag[3] = 'W';
  if (flags & VK_DEBUG_REPORT_ERROR_BIT_EXT) tag[4] = 'E';
  const bool error = flags & VK_DEBUG_REPORT_ERROR_BIT_EXT;
  ReportMessage(error ? "Error" : "Info", __FILE__, __LINE__, "validation message: %s : %s : %s", tag,
                layerPrefix ? layerPrefix : "", message ? message : "");
  // Unwinding through the loader's and the layer's frames is undefined: raised once they returned.
  if (error) g_validationError = true;
  // VK_FALSE lets the Vulkan call that triggered the message carry on; VK_TRUE would make it fail
  // with a validation error.
  return VK_FALSE;
}

// The point where a validation error noted by the callback becomes an exception. Callers place it
// after their Vulkan calls have returned and their own clean-up is done, because it may leave by
// throwing.
void VulkanRenderer::RaiseValidationError() {
  if (!g_validationError) return;
  // Cleared before the throw so that one error is raised once; several errors noted since the last
  // check also end in a single throw.
  g_validationError = false;
  throw 1;
}

// Runs the start-up steps in order and returns 0 or the code of the first that failed. It can also
// throw through RaiseValidationError when each step succeeded but the layer reported an error on
// the way.
int VulkanRenderer::Init() {
  supportsDepthImages = supports32BitIndices = supportsNonPow2Images = supportsNonPow2Mipmaps = 1;
  supportsShadowMapping = invertY = depthZeroToOne = reversedDepth = 1;
  flipYForImages = 0;
  // Each step needs what the one before it loaded or made, so after a failure the rest are skipped
  // and the first code is kept.
  int result = LoadVulkanLibrary();
  if (result == 0) result = LoadGlobalFunctions();
  if (result == 0) result = CreateInstance();
  if (result == 0) result = CreateDevice();
  if (result == 0) result = CreateAllocator();
  // The owner only deletes a renderer whose Init failed: what Init made goes now.
  if (result != 0) {
    // Children go before their parent: the device and the debug callback must be destroyed before
    // the instance. A null handle means that step was never reached or did not succeed.
    if (device) vkDestroyDevice(device, nullptr);
    if (debugCallback) vkDestroyDebugReportCallbackEXT(instance, debugCallback, nullptr);
    if (instance) vkDestroyInstance(instance, nullptr);
    // Nulled so that nothing later takes these handles for live objects and destroys them again.
    device = VK_NULL_HANDLE;
    debugCallback = VK_NULL_HANDLE;
    instance = VK_NULL_HANDLE;
    delete[] instanceExtensionProperties;
    delete[] deviceExtensionProperties;
    instanceExtensionProperties = deviceExtensionProperties = nullptr;
    // The failure is returned; a validation error about the same call is reported and not raised.
    g_validationError = false;
  }
  RaiseValidationError();
  return result;
}

// Makes the instance and, with validation on, its debug callback. Extensions are gathered in
// instanceExtensions first and handed over as one list; the instance's own functions are loaded
// straight after creation.
int VulkanRenderer::CreateInstance() {
  if (validation && !HasLayer(kValidationLayer)) {
    ReportMessage("Warning", __FILE__, __LINE__, "Validation layers not supported, skipping");
    // Switched off for good, so the later tests in CreateInstance and CreateDevice agree that
    // there is no layer, no debug extension and no callback.
    validation = false;
  }
  // A Vulkan 1.0 loader has no vkEnumerateInstanceVersion; the value then stays at 1.0.
  instanceApiVersion = VK_MAKE_API_VERSION(0, 1, 0, 0);
  if (vkEnumerateInstanceVersion) vkEnumerateInstanceVersion(&instanceApiVersion);
  // The patch number fills the low 12 bits, so 1.3.250 becomes 1.3.0. The comparison with 1.1.0 in
  // CreateDevice is unaffected.
  instanceApiVersion &= ~0xFFFu;  // the patch number is not asked for
  const VkApplicationInfo application{VK_STRUCTURE_TYPE_APPLICATION_INFO, nullptr, "Zyrforge Vulkan", 1, "Zyrforge", 1,
                                      instanceApiVersion};

  instanceExtensions.Add("VK_KHR_surface");
  // CreateSurface needs this one for vkCreateWin32SurfaceKHR.
  instanceExtensions.Add("VK_KHR_win32_surface");
  vkEnumerateInstanceExtensionProperties(nullptr, &instanceExtensionCount, nullptr);
  // The list is held by the renderer; Init frees it when a step fails.
  instanceExtensionProperties = new VkExtensionProperties[instanceExtensionCount];
  vkEnumerateInstanceExtensionProperties(nullptr, &instanceExtensionCount, instanceExtensionProperties);
  for (uint32_t i = 0; i < instanceExtensionCount; ++i) {
    if (std::strcmp(instanceExtensionProperties[i].extensionName, "VK_KHR_get_physical_device_properties2") == 0) {
      // Remembered because CreateDevice may call the properties2 query only if this extension was
      // enabled here.
      hasProperties2 = 1;
      instanceExtensions.Add("VK_KHR_get_physical_device_properties2");
    }
  }
  if (validation) {
    instanceExtensions.Add("VK_EXT_debug_report");
    ReportMessage("Info", __FILE__, __LINE__, "Adding validation layers");
  }
  // The layer and device lists are for whoever debugs the renderer; a player's start-up says
  // only which renderer runs.
  if (validation) ReportLayers("Instance Layers", vkEnumerateInstanceLayerProperties);

  // The vector only holds pointers to the names, so it and the extension list must stay unchanged
  // until vkCreateInstance returns.
  std::vector<const char*> names;
  for (uint32_t i = 0; i < instanceExtensions.GetCount(); ++i) names.push_back(instanceExtensions.GetItem(i));
  VkInstanceCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
  info.pApplicationInfo = &application;
  // With a count of 0 Vulkan ignores the layer name pointer, so it can be set in both cases.
  info.enabledLayerCount = validation ? 1 : 0;
  info.ppEnabledLayerNames = &kValidationLayer;
  info.enabledExtensionCount = uint32_t(names.size());
  info.ppEnabledExtensionNames = names.data();
  const VkResult created = vkCreateInstance(&info, nullptr, &instance);
  // Reported under its own code so that a missing driver can be told apart from other creation
  // failures.
  if (created == VK_ERROR_INCOMPATIBLE_DRIVER) {
    ReportMessage("Error", __FILE__, __LINE__, "Cannot find a compatible Vulkan ICD");
    return kVulkanIncompatibleDriver;
  }
  if (created != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateInstance error: %d", created);
    // Init decides by this handle whether there is an instance to destroy, so a failed creation
    // must leave it null.
    instance = VK_NULL_HANDLE;
    return kVulkanCreateInstance;
  }
  // Has to come before the callback is made, since vkCreateDebugReportCallbackEXT is an extension
  // function that must be looked up on the instance.
  if (const int result = LoadInstanceFunctions(instance)) return result;

  if (validation) {
    VkDebugReportCallbackCreateInfoEXT callback{};
    callback.sType = VK_STRUCTURE_TYPE_DEBUG_REPORT_CALLBACK_CREATE_INFO_EXT;
    callback.flags = VK_DEBUG_REPORT_WARNING_BIT_EXT | VK_DEBUG_REPORT_PERFORMANCE_WARNING_BIT_EXT |
                     VK_DEBUG_REPORT_ERROR_BIT_EXT;
    callback.pfnCallback = ValidationMessageCallback;
    // Losing the callback costs only the error reports, so both failures are warnings and start-up
    // goes on.
    if (!vkCreateDebugReportCallbackEXT)
      ReportMessage("Warning", __FILE__, __LINE__, "vkCreateDebugReportCallbackEXT not found, validation won't report errors");
    else if (vkCreateDebugReportCallbackEXT(instance, &callback, nullptr, &debugCallback) != VK_SUCCESS)
      ReportMessage("Warning", __FILE__, __LINE__, "Failed to create debug callback, validation won't report errors");
  }
  return 0;
}

// Picks a GPU, reads its properties, extensions and memory, picks its queue families, then makes
// the logical device with the extensions and features it offers. Failures return a code and leave
// the clean-up to Init.
int VulkanRenderer::CreateDevice() {
  uint32_t count = 0;
  vkEnumeratePhysicalDevices(instance, &count, nullptr);
  std::vector<VkPhysicalDevice> devices(count);
  vkEnumeratePhysicalDevices(instance, &count, devices.data());
  if (validation) ReportMessage("Info", __FILE__, __LINE__, "Found %d GPUs", int(count));
  std::vector<VkPhysicalDeviceType> types(count);
  for (uint32_t i = 0; i < count; ++i) {
    VkPhysicalDeviceProperties deviceProperties;
    vkGetPhysicalDeviceProperties(devices[i], &deviceProperties);
    types[i] = deviceProperties.deviceType;
    if (validation)
      ReportMessage("Info", __FILE__, __LINE__, "GPU: %d, name: %s, type: %u", int(i), deviceProperties.deviceName,
                    unsigned(deviceProperties.deviceType));
  }
  // The choice is made from the device types alone. The index it returns counts into devices,
  // since types was filled in the same order; a negative one means no device was acceptable.
  const int chosen = ChoosePhysicalDevice(types.data(), count, VulkanSwitchOn("ZYR_VULKAN_ALLOW_CPU"));
  if (chosen < 0) return kVulkanNoDevice;
  physicalDevice = devices[size_t(chosen)];

  const bool version11 = instanceApiVersion >= VK_MAKE_API_VERSION(0, 1, 1, 0);
  PFN_vkGetPhysicalDeviceProperties2 properties2 = nullptr;
  // The core function is taken when the instance is at least 1.1 and the function was loaded, the
  // KHR one otherwise. Without the extension the pointer stays null and the 1.0 query below is
  // used.
  if (hasProperties2) properties2 = version11 && vkGetPhysicalDeviceProperties2 ? vkGetPhysicalDeviceProperties2
                                                                                   : vkGetPhysicalDeviceProperties2KHR;
  if (properties2) {
    VkPhysicalDeviceProperties2 answer{};
    answer.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2;
    properties2(physicalDevice, &answer);
    properties = answer.properties;
  } else {
    vkGetPhysicalDeviceProperties(physicalDevice, &properties);
  }

  vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &deviceExtensionCount, nullptr);
  deviceExtensionProperties = new VkExtensionProperties[deviceExtensionCount];
  vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &deviceExtensionCount, deviceExtensionProperties);

  if (version11 && vkGetPhysicalDeviceMemoryProperties2) {
    memoryBudget = {};
    memoryBudget.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MEMORY_BUDGET_PROPERTIES_EXT;
    VkPhysicalDeviceMemoryProperties2 answer{};
    answer.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MEMORY_PROPERTIES_2;
    // Chaining the budget structure makes the one query fill both the memory properties and
    // memoryBudget.
    answer.pNext = &memoryBudget;
    vkGetPhysicalDeviceMemoryProperties2(physicalDevice, &answer);
    memoryBudget.pNext = nullptr;
    memoryProperties = answer.memoryProperties;
  } else {
    vkGetPhysicalDeviceMemoryProperties(physicalDevice, &memoryProperties);
  }
  deviceApiVersion = properties.apiVersion;

  uint32_t familyCount = 0;
  vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &familyCount, nullptr);
  std::vector<VkQueueFamilyProperties> families(familyCount);
  vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &familyCount, families.data());
  const QueueFamilies queues = ChooseQueueFamilies(families.data(), familyCount);
  // A negative index means that no family can draw.
  if (queues.graphics < 0) {
    ReportMessage("Error", __FILE__, __LINE__, "Vulkan device does not support graphics");
    return kVulkanNoGraphics;
  }
  graphicsFamily = queues.graphics;
  transferFamily = queues.transfer;
  const float priority = 1.0f;
  // Both entries are always filled in; queueCreateInfoCount below decides whether the second is
  // read. They point at priority, which must live until vkCreateDevice returns.
  VkDeviceQueueCreateInfo queueInfos[2] = {
      {VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO, nullptr, 0, uint32_t(graphicsFamily), 1, &priority},
      {VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO, nullptr, 0, uint32_t(transferFamily), 1, &priority},
  };

  deviceExtensions.Add("VK_KHR_swapchain");
  // The two are enabled together or not at all, because dedicated allocation builds on the memory
  // requirements extension. CreateAllocator reads the flag to tell the allocator that it may use
  // them.
  if (Offers(deviceExtensionProperties, deviceExtensionCount, "VK_KHR_get_memory_requirements2") &&
      Offers(deviceExtensionProperties, deviceExtensionCount, "VK_KHR_dedicated_allocation")) {
    deviceExtensions.Add("VK_KHR_get_memory_requirements2");
    deviceExtensions.Add("VK_KHR_dedicated_allocation");
    dedicatedAllocation = true;
  }

  VkPhysicalDeviceFeatures supported{};
  vkGetPhysicalDeviceFeatures(physicalDevice, &supported);
  VkPhysicalDeviceFeatures enabled{};
  // Each listed feature is enabled exactly when the GPU supports it, since asking for an
  // unsupported one makes vkCreateDevice fail. A feature outside the list stays off even if
  // supported, so code that needs another must add it here.
  for (VkBool32 VkPhysicalDeviceFeatures::*feature :
       {&VkPhysicalDeviceFeatures::depthClamp, &VkPhysicalDeviceFeatures::fillModeNonSolid,
        &VkPhysicalDeviceFeatures::samplerAnisotropy, &VkPhysicalDeviceFeatures::textureCompressionETC2,
        &VkPhysicalDeviceFeatures::textureCompressionASTC_LDR, &VkPhysicalDeviceFeatures::textureCompressionBC,
        &VkPhysicalDeviceFeatures::shaderUniformBufferArrayDynamicIndexing,
        &VkPhysicalDeviceFeatures::shaderSampledImageArrayDynamicIndexing,
        &VkPhysicalDeviceFeatures::shaderStorageBufferArrayDynamicIndexing,
        &VkPhysicalDeviceFeatures::shaderStorageImageArrayDynamicIndexing, &VkPhysicalDeviceFeatures::shaderClipDistance,
        &VkPhysicalDeviceFeatures::shaderCullDistance, &VkPhysicalDeviceFeatures::shaderInt16,
        &VkPhysicalDeviceFeatures::shaderResourceMinLod})
    enabled.*feature = supported.*feature;
  features = enabled;

  if (validation)
    ReportLayers("Device Layers", [this](uint32_t* layerCount, VkLayerProperties* layers) {
      return vkEnumerateDeviceLayerProperties(physicalDevice, layerCount, layers);
    });

  std::vector<const char*> names;
  for (uint32_t i = 0; i < deviceExtensions.GetCount(); ++i) names.push_back(deviceExtensions.GetItem(i));
  VkDeviceCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
  // Vulkan does not allow the same family twice in this list. With graphics and transfer both in
  // family 0 one entry is passed; with families 0 and 2 both are.
  info.queueCreateInfoCount = transferFamily == graphicsFamily ? 1 : 2;
  info.pQueueCreateInfos = queueInfos;
  info.enabledExtensionCount = uint32_t(names.size());
  info.ppEnabledExtensionNames = names.data();
  info.pEnabledFeatures = &features;
  const VkResult created = vkCreateDevice(physicalDevice, &info, nullptr, &device);
  if (created != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateDevice error: %d", created);
    device = VK_NULL_HANDLE;
    return kVulkanCreateDevice;
  }
  // The queue calls below go through device functions, so these are loaded first.
  if (const int result = LoadDeviceFunctions(device)) return result;
  ConnectShaders();
  vkGetDeviceQueue(device, uint32_t(graphicsFamily), 0, &graphicsQueue);
  // Without a separate transfer family both names refer to the same queue, so code that submits
  // transfers needs no special case.
  transferQueue = graphicsQueue;
  if (transferFamily != graphicsFamily) vkGetDeviceQueue(device, uint32_t(transferFamily), 0, &transferQueue);
  return 0;
}

// Runs last because the allocator needs the physical device, the logical device and the loaded
// functions.
int VulkanRenderer::CreateAllocator() {
  // The functions are loaded at run time, so the allocator is given their addresses. The
  // initialiser is positional: the order must follow the members of VmaVulkanFunctions.
  const VmaVulkanFunctions functions{
      vkGetPhysicalDeviceProperties, vkGetPhysicalDeviceMemoryProperties, vkAllocateMemory, vkFreeMemory, vkMapMemory,
      vkUnmapMemory, vkFlushMappedMemoryRanges, vkInvalidateMappedMemoryRanges, vkBindBufferMemory, vkBindImageMemory,
      vkGetBufferMemoryRequirements, vkGetImageMemoryRequirements, vkCreateBuffer, vkDestroyBuffer, vkCreateImage,
      vkDestroyImage, vkCmdCopyBuffer, vkGetBufferMemoryRequirements2KHR, vkGetImageMemoryRequirements2KHR};
  VmaAllocatorCreateInfo info;
  // The allocator takes no locks of its own with this flag, so its callers must not use it from
  // two threads at once.
  info.flags = VMA_ALLOCATOR_CREATE_EXTERNALLY_SYNCHRONIZED_BIT;
  if (dedicatedAllocation) info.flags |= VMA_ALLOCATOR_CREATE_KHR_DEDICATED_ALLOCATION_BIT;
  info.physicalDevice = physicalDevice;
  info.device = device;
  info.frameInUseCount = 1;
  info.pVulkanFunctions = &functions;
  const VkResult result = vmaCreateAllocator(&info, &allocator);
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vmaCreateAllocator error: %d", result);
    return kVulkanCreateAllocator;
  }
  return 0;
}

}  // namespace zyr
