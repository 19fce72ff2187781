// Loading Vulkan and making the instance and device: the missing loader and the fall-back of
// mode 0, the loader steps out of order, validation messages, and what Init sets up.
#include "vulkan_fixture.h"

#include "core/apperrors.h"
#include "rendererselect.h"
#include "vulkan/vulkanfunctions.h"

namespace {

using VulkanLoader = zyrtest::VulkanTest;

TEST_F(VulkanLoader, NoLoaderFailsInitAndModeZeroFallsBackToOpenGL2) {
  winapi::test::HideModule("VULKAN-1.DLL");
  {
    zyr::VulkanRenderer renderer;
    EXPECT_EQ(renderer.Init(), zyr::kVulkanNoLibrary);
    EXPECT_EQ(Reports(), std::vector<std::string>{"E Vulkan DLL not found"});
  }
  ASSERT_EQ(zyr::ChooseRenderer(0), 1);
  EXPECT_EQ(zyr::GetRenderer()->GetIdentifier(), zyr::kRendererOpenGL2);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"E Vulkan DLL not found", "W Using OpenGL2"}));
  zyr::DeleteRenderer();
  ASSERT_EQ(zyr::ChooseRenderer(1), 0);
  EXPECT_EQ(zyr::GetRenderer(), nullptr);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"E Vulkan DLL not found", "E Failed to initialise Vulkan"}));
}

TEST_F(VulkanLoader, StepsRefuseMissingHandles) {
  ASSERT_EQ(zyr::LoadVulkanLibrary(), 0);
  EXPECT_EQ(zyr::LoadInstanceFunctions(VK_NULL_HANDLE), zyr::kVulkanNullHandle);
}

TEST_F(VulkanLoader, ModeZeroChoosesVulkanWhereItInitialises) {
  const int errorMode = zyr::GetErrorMode();
  ASSERT_EQ(zyr::ChooseRenderer(0), 1);
  EXPECT_EQ(zyr::GetRenderer()->GetIdentifier(), zyr::kRendererVulkan);
  EXPECT_EQ(zyr::GetErrorMode(), errorMode);
  EXPECT_TRUE(Reported("W Using Vulkan"));
  zyr::GetRenderer()->CleanUp();
  zyr::DeleteRenderer();
}

TEST_F(VulkanLoader, InitTakesTheDeviceWithDedicatedAllocation) {
  zyr::VulkanRenderer renderer;
  ASSERT_EQ(renderer.Init(), 0);
  EXPECT_TRUE(Reported("W Found 1 GPUs"));
  EXPECT_NE(renderer.graphicsFamily, -1);
  EXPECT_EQ(renderer.graphicsQueue, renderer.transferQueue);  // lavapipe has one family
  EXPECT_TRUE(renderer.dedicatedAllocation);
  EXPECT_EQ(renderer.instanceApiVersion & 0xFFF, 0u) << "the patch number is not asked for";
  EXPECT_GE(renderer.instanceApiVersion, VK_MAKE_API_VERSION(0, 1, 1, 0));
  EXPECT_EQ(renderer.reversedDepth, 1);
  EXPECT_EQ(renderer.flipYForImages, 0);
  renderer.CleanUp();
  EXPECT_EQ(renderer.device, VK_NULL_HANDLE);
  EXPECT_EQ(renderer.instance, VK_NULL_HANDLE);
}

// The layer is looked for, loaded and given a callback only when the environment asks for it, as
// the tests' own environment does; a player's renderer runs without it.
TEST_F(VulkanLoader, ValidationOnlyWhenTheEnvironmentAsksForIt) {
  for (const char* asked : {"1", static_cast<const char*>(nullptr)}) {
    const zyrtest::ScopedEnv validation("ZYR_VULKAN_VALIDATION", asked);
    const bool on = asked != nullptr;
    zyr::VulkanRenderer renderer;
    ASSERT_EQ(renderer.Init(), 0);
    EXPECT_EQ(renderer.validation, on);
    EXPECT_EQ(renderer.debugCallback != VK_NULL_HANDLE, on);
    EXPECT_EQ(Reported("W Adding validation layers"), on);
    // Without it start-up lists neither layers nor devices.
    EXPECT_EQ(Reported("W Instance Layers"), on);
    EXPECT_EQ(Reported("W Found 1 GPUs"), on);
    EXPECT_EQ(Reported("W Device Layers"), on);
    EXPECT_FALSE(Reported("W Validation layers not supported, skipping"));
    bool debugReport = false;
    for (uint32_t i = 0; i < renderer.instanceExtensions.GetCount(); ++i)
      debugReport |= std::string(renderer.instanceExtensions.GetItem(i)) == "VK_EXT_debug_report";
    EXPECT_EQ(debugReport, on);
    renderer.CleanUp();
    Reports();
  }
}

TEST_F(VulkanLoader, RequestedDeviceExtensionTheDeviceLacksFailsDeviceCreation) {
  zyr::AddVulkanDeviceExtensions("VK_ZYR_no_such_extension");
  zyr::Renderer* renderer = zyr::MakeVulkanRenderer();
  EXPECT_EQ(renderer->Init(), zyr::kVulkanCreateDevice);
  EXPECT_TRUE(Reported("E vkCreateDevice error: -7"));
  delete renderer;
  zyr::FreeVulkanExtensionRequests();  // the renderer kept pointers into the names
  TakeValidationMessages();            // the loader's own report of the missing name
}

// Errors are raised once the Vulkan call has returned, never from inside the callback.
TEST_F(VulkanLoader, ValidationMessagesAreTaggedAndErrorsRaisedAfterTheCall) {
  struct Case {
    VkDebugReportFlagsEXT flags;
    const char* report;
  } cases[] = {
      {VK_DEBUG_REPORT_WARNING_BIT_EXT, "W validation message: ---W- : Layer : text"},
      {VK_DEBUG_REPORT_PERFORMANCE_WARNING_BIT_EXT, "W validation message: --P-- : Layer : text"},
      {VK_DEBUG_REPORT_INFORMATION_BIT_EXT | VK_DEBUG_REPORT_DEBUG_BIT_EXT, "W validation message: ID--- : Layer : text"},
      {VK_DEBUG_REPORT_ERROR_BIT_EXT, "E validation message: ----E : Layer : text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(zyr::ValidationMessageCallback(c.flags, VK_DEBUG_REPORT_OBJECT_TYPE_UNKNOWN_EXT, 0, 0, 0, "Layer", "text",
                                             nullptr),
              VK_FALSE);
    EXPECT_EQ(Reports(), std::vector<std::string>{c.report});
    if (c.flags & VK_DEBUG_REPORT_ERROR_BIT_EXT) {
      try {
        zyr::VulkanRenderer::RaiseValidationError();
        ADD_FAILURE() << "nothing raised";
      } catch (int code) {
        EXPECT_EQ(code, 1);
      }
    }
    EXPECT_NO_THROW(zyr::VulkanRenderer::RaiseValidationError());
  }
  TakeValidationMessages();
}

}  // namespace
