/*
 * Gives each test a Vulkan instance and logical device of its own, reached through a loader opened
 * at run time. SetUp goes from loader to instance, messenger, physical device and logical device,
 * then fetches the entry points the shader code calls; a missing loader, instance or device skips
 * the test. Warnings and errors from the validation layer land in a list shared by the whole
 * process, which TakeValidationMessages empties. TearDown undoes the stages and fails the test if
 * messages remain.
 */
#include "vulkan_device_fixture.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace zyrtest {

namespace {

// OnMessage uses no user pointer, so the list it fills sits at file scope. messagesLock must be
// held for each access, as Vulkan may call back on whichever thread made the reported call.
std::vector<std::string> messages;
std::mutex messagesLock;

VKAPI_ATTR VkBool32 VKAPI_CALL OnMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                         VkDebugUtilsMessageTypeFlagsEXT, const VkDebugUtilsMessengerCallbackDataEXT* data,
                                         void*) {
  // The severity bits grow with gravity, from verbose through info and warning to error, so one
  // comparison keeps the last two.
  if (severity >= VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT) {
    const std::lock_guard<std::mutex> hold(messagesLock);
    messages.push_back(data->pMessage);
  }
  // VK_FALSE lets the Vulkan call that raised the message carry on; VK_TRUE would make it fail.
  return VK_FALSE;
}

PFN_vkGetInstanceProcAddr LoadLoader() {
  // Opened once per process and never closed, so function pointers taken from it stay valid. A
  // failed open is remembered too, and each later call returns null.
  static void* library = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
  return library ? reinterpret_cast<PFN_vkGetInstanceProcAddr>(dlsym(library, "vkGetInstanceProcAddr")) : nullptr;
}

bool HasLayer(PFN_vkGetInstanceProcAddr get, const char* name) {
  // Global commands such as this one are looked up with a null instance, so the layer can be
  // checked before an instance exists.
  auto enumerate = reinterpret_cast<PFN_vkEnumerateInstanceLayerProperties>(
      get(VK_NULL_HANDLE, "vkEnumerateInstanceLayerProperties"));
  uint32_t count = 0;
  if (!enumerate || enumerate(&count, nullptr) != VK_SUCCESS) return false;
  std::vector<VkLayerProperties> layers(count);
  enumerate(&count, layers.data());
  for (const VkLayerProperties& layer : layers)
    if (std::strcmp(layer.layerName, name) == 0) return true;
  return false;
}

template <class Function>
Function Instance(PFN_vkGetInstanceProcAddr get, VkInstance instance, const char* name) {
  return reinterpret_cast<Function>(get(instance, name));
}

}  // namespace

void VulkanDeviceTest::SetUp() {
  const PFN_vkGetInstanceProcAddr get = LoadLoader();
  if (!get) GTEST_SKIP() << "no Vulkan loader";
  validation_ = HasLayer(get, "VK_LAYER_KHRONOS_validation");
  const char* layer = "VK_LAYER_KHRONOS_validation";
  const char* extension = VK_EXT_DEBUG_UTILS_EXTENSION_NAME;
  VkApplicationInfo app{};
  app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
  app.apiVersion = VK_API_VERSION_1_0;
  VkInstanceCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
  info.pApplicationInfo = &app;
  // A count of 0 makes Vulkan ignore the name pointer, so without the layer neither it nor the
  // debug extension is asked for.
  info.enabledLayerCount = validation_ ? 1 : 0;
  info.ppEnabledLayerNames = &layer;
  info.enabledExtensionCount = validation_ ? 1 : 0;
  info.ppEnabledExtensionNames = &extension;
  auto createInstance = Instance<PFN_vkCreateInstance>(get, VK_NULL_HANDLE, "vkCreateInstance");
  if (!createInstance || createInstance(&info, nullptr, &instance_) != VK_SUCCESS) GTEST_SKIP() << "no instance";
  if (validation_) {
    VkDebugUtilsMessengerCreateInfoEXT messenger{};
    messenger.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT;
    messenger.messageSeverity =
        VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    messenger.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                            VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                            VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT;
    messenger.pfnUserCallback = &OnMessage;
    Instance<PFN_vkCreateDebugUtilsMessengerEXT>(get, instance_, "vkCreateDebugUtilsMessengerEXT")(
        instance_, &messenger, nullptr, &messenger_);
  }

  uint32_t count = 0;
  auto enumerate = Instance<PFN_vkEnumeratePhysicalDevices>(get, instance_, "vkEnumeratePhysicalDevices");
  enumerate(instance_, &count, nullptr);
  // A skip returns from SetUp at once but TearDown still runs, so the instance made above is
  // destroyed there.
  if (count == 0) GTEST_SKIP() << "no Vulkan device";
  std::vector<VkPhysicalDevice> physical(count);
  enumerate(instance_, &count, physical.data());
  VkPhysicalDeviceProperties properties{};
  Instance<PFN_vkGetPhysicalDeviceProperties>(get, instance_, "vkGetPhysicalDeviceProperties")(physical[0],
                                                                                               &properties);
  device_.minUniformAlignment = uint32_t(properties.limits.minUniformBufferOffsetAlignment);

  const float priority = 1.0f;
  VkDeviceQueueCreateInfo queue{};
  queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
  queue.queueCount = 1;
  queue.pQueuePriorities = &priority;
  VkDeviceCreateInfo deviceInfo{};
  deviceInfo.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
  deviceInfo.queueCreateInfoCount = 1;
  deviceInfo.pQueueCreateInfos = &queue;
  if (Instance<PFN_vkCreateDevice>(get, instance_, "vkCreateDevice")(physical[0], &deviceInfo, nullptr,
                                                                     &device_.device) != VK_SUCCESS)
    GTEST_SKIP() << "no logical device";
  auto getDevice = Instance<PFN_vkGetDeviceProcAddr>(get, instance_, "vkGetDeviceProcAddr");
  // The cast takes the slot's own type, so the compiler cannot tell when a name does not belong to
  // the slot it is paired with.
  auto fetch = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(getDevice(device_.device, name));
  };
  fetch(device_.createShaderModule, "vkCreateShaderModule");
  fetch(device_.destroyShaderModule, "vkDestroyShaderModule");
  fetch(device_.createDescriptorSetLayout, "vkCreateDescriptorSetLayout");
  fetch(device_.destroyDescriptorSetLayout, "vkDestroyDescriptorSetLayout");
  fetch(device_.createPipelineLayout, "vkCreatePipelineLayout");
  fetch(device_.destroyPipelineLayout, "vkDestroyPipelineLayout");
}

void VulkanDeviceTest::TearDown() {
  const PFN_vkGetInstanceProcAddr get = LoadLoader();
  // Shader objects need the device, and device and messenger need the instance. The messenger goes
  // after the device so that it still hears what vkDestroyDevice reports.
  shaders_.DestroyAll();
  if (device_.device) Instance<PFN_vkDestroyDevice>(get, instance_, "vkDestroyDevice")(device_.device, nullptr);
  if (messenger_)
    Instance<PFN_vkDestroyDebugUtilsMessengerEXT>(get, instance_, "vkDestroyDebugUtilsMessengerEXT")(
        instance_, messenger_, nullptr);
  if (instance_) Instance<PFN_vkDestroyInstance>(get, instance_, "vkDestroyInstance")(instance_, nullptr);
  // Objects left behind are reported when the device goes.
  EXPECT_EQ(TakeValidationMessages(), std::vector<std::string>{});
}

std::vector<std::string> VulkanDeviceTest::TakeValidationMessages() {
  const std::lock_guard<std::mutex> hold(messagesLock);
  return std::exchange(messages, {});
}

}  // namespace zyrtest
