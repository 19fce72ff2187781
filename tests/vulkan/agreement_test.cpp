// The same scene drawn by the OpenGL 2 renderer and by the Vulkan renderer, each installed as
// the engine's renderer in turn, reads back alike pixel by pixel.
#include <cstdlib>

#include "agreement_scene.h"
#include "frame/display.h"
#include "linebatch.h"
#include "rendererselect.h"
#include "vulkan_fixture.h"
#include "zyrshader.h"

namespace {

using zyrtest::kSceneHeight;
using zyrtest::kSceneWidth;

// Largest difference allowed in any channel: the two drivers may round filtered and blended
// values differently by a step or two.
constexpr int kTolerance = 3;

class RendererAgreement : public zyrtest::VulkanTest {
 protected:
  // Installs the renderer of the render mode on a window of its own, draws the scene and cleans
  // everything up again.
  std::vector<uint8_t> DrawWith(int mode) {
    winapi::WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(winapi::WNDCLASSEXW);
    windowClass.lpfnWndProc = winapi::DefWindowProcW;
    windowClass.lpszClassName = L"ZYRAGREE";
    winapi::RegisterClassExW(&windowClass);
    winapi::HWND window = winapi::CreateWindowExW(0, L"ZYRAGREE", L"Agreement", winapi::WS_OVERLAPPEDWINDOW, 0, 0,
                                                  kSceneWidth, kSceneHeight, nullptr, nullptr, nullptr, nullptr);
    winapi::ShowWindow(window, winapi::SW_SHOW);
    std::vector<uint8_t> screen;
    if (zyr::ChooseRenderer(mode)) {
      zyr::Renderer* renderer = zyr::GetRenderer();
      if (renderer->SetupWindow(nullptr, window, kSceneWidth, kSceneHeight) == 0 && renderer->Setup() == 0) {
        zyr::SetDisplayWindowSize(kSceneWidth, kSceneHeight);
        zyr::SetDisplayDeviceSize(kSceneWidth, kSceneHeight);
        zyr::ZYRShader::InitGlobals(0, kSceneWidth, kSceneHeight);
        zyr::SetVirtualResolution(kSceneWidth, kSceneHeight);
        zyr::InitLineBatch();
        screen = zyrtest::DrawAgreementScene();
      }
      zyr::ZYRShader::DeleteAll();
      renderer->CleanUp();
      zyr::DeleteRenderer();
    }
    winapi::DestroyWindow(window);
    return screen;
  }
};

std::string Pixel(const std::vector<uint8_t>& screen, size_t index) {
  return std::to_string(screen[index]) + "," + std::to_string(screen[index + 1]) + "," +
         std::to_string(screen[index + 2]) + "," + std::to_string(screen[index + 3]);
}

TEST_F(RendererAgreement, OpenGL2AndVulkanDrawTheSceneAlike) {
  const std::vector<uint8_t> openGL2 = DrawWith(2);
  const std::vector<uint8_t> vulkan = DrawWith(1);
  ASSERT_EQ(openGL2.size(), size_t(kSceneWidth) * kSceneHeight * 4);
  ASSERT_EQ(vulkan.size(), openGL2.size());
  int differing = 0;
  for (size_t i = 0; i < vulkan.size(); i += 4) {
    bool same = true;
    for (size_t c = 0; c < 4; ++c) same = same && std::abs(int(openGL2[i + c]) - int(vulkan[i + c])) <= kTolerance;
    if (same) continue;
    if (++differing <= 10)
      ADD_FAILURE() << "pixel " << (i / 4) % kSceneWidth << "," << (i / 4) / kSceneWidth << ": OpenGL 2 "
                    << Pixel(openGL2, i) << ", Vulkan " << Pixel(vulkan, i);
  }
  EXPECT_EQ(differing, 0);
  // The scene is not empty: the nearest-filtered checker's red corner and the depth test's green.
  EXPECT_EQ(Pixel(vulkan, (2 * kSceneWidth + 2) * 4), "255,0,0,255");
  EXPECT_EQ(Pixel(vulkan, (8 * kSceneWidth + 56) * 4), "0,255,0,255");
}

}  // namespace
