// The VR image commands with the Vulkan renderer installed as the engine's renderer: an image
// joins and leaves the renderer's VR list by ID, and a reset of the VR images reports nothing.
#include "images/cimage.h"
#include "core/registries.h"
#include "frame/display.h"
#include "rendererselect.h"
#include "vulkan_fixture.h"
#include "zyrshader.h"

namespace {

class VRCommands : public zyrtest::VulkanTest {};

TEST_F(VRCommands, AnImageJoinsAndLeavesTheVRList) {
  winapi::WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(winapi::WNDCLASSEXW);
  windowClass.lpfnWndProc = winapi::DefWindowProcW;
  windowClass.lpszClassName = L"ZYRVRCOMMANDS";
  winapi::RegisterClassExW(&windowClass);
  winapi::HWND window = winapi::CreateWindowExW(0, L"ZYRVRCOMMANDS", L"VR", winapi::WS_OVERLAPPEDWINDOW, 0, 0, 64,
                                                48, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(zyr::ChooseRenderer(1), 1);
  auto* renderer = static_cast<zyr::VulkanRenderer*>(zyr::GetRenderer());
  ASSERT_EQ(renderer->SetupWindow(nullptr, window, 64, 48), 0);
  ASSERT_EQ(renderer->Setup(), 0);
  zyr::SetDisplayWindowSize(64, 48);
  zyr::SetDisplayDeviceSize(64, 48);
  zyr::SetGenerateMipmaps(0);
  const uint32_t image = zyr::CreateImageColor(255, 0, 0, 255);
  Reports();

  zyr::SetVRImage(image, 1);
  EXPECT_EQ(renderer->vrImages.GetCount(), 1u);
  EXPECT_EQ(renderer->vrImages.GetItem(0), zyr::imageRegistry.GetItem(image)->GetRoot()->GetRendererImage());
  zyr::ResetVRImages();
  EXPECT_NE(zyr::GetVulkanVRImageID(image), 0u);
  zyr::SetVRImage(image, 0);
  EXPECT_EQ(renderer->vrImages.GetCount(), 0u);
  EXPECT_EQ(Reports(), std::vector<std::string>{});

  zyr::DeleteImage(image);
  renderer->CleanUp();
  zyr::DeleteRenderer();
  winapi::DestroyWindow(window);
}

}  // namespace
