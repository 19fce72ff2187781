// The Vulkan renderer on lavapipe under X (xvfb-run) with the validation layer on: every report
// is kept, and a test fails on any validation message.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rendererselect.h"
#include "support/message_sink.h"
#include "support/scoped_env.h"
#include "vulkan/zyrvulkan.h"
#include "zyr.h"

#include <winapi/test.h>
#include <winapi/winapi.h>

namespace zyrtest {

// Reports reach Reports() as "E text" (errors) and "W text" (warnings and information).
class VulkanTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    reports().clear();
    zyr::SetErrorCallback([](const char* text) { Record(std::string("E ") + text); });
    zyr::SetWarningCallback([](const char* text) { Record(std::string("W ") + text); });
  }
  void TearDown() override {
    winapi::test::ShowAllModules();
    zyr::SetErrorCallback(nullptr);
    zyr::SetWarningCallback(nullptr);
    for (const std::string& message : validationMessages()) ADD_FAILURE() << message;
    validationMessages().clear();
  }

  // The reports since the last call.
  static std::vector<std::string> Reports() { return std::exchange(reports(), {}); }
  static bool Reported(const std::string& report) {
    for (const std::string& seen : reports())
      if (seen == report) return true;
    return false;
  }

  // For tests that provoke validation messages on purpose.
  static void TakeValidationMessages() { validationMessages().clear(); }

  ScopedEnv allowCpu{"ZYR_VULKAN_ALLOW_CPU", "1"};
  MessageSink sink;

 private:
  static void Record(std::string report) {
    if (report.find("validation message:") != std::string::npos) validationMessages().push_back(report);
    reports().push_back(std::move(report));
  }
  static std::vector<std::string>& reports() {
    static std::vector<std::string> list;
    return list;
  }
  static std::vector<std::string>& validationMessages() {
    static std::vector<std::string> list;
    return list;
  }
};

// A shown window of the test's own window class.
inline winapi::HWND MakeWindow(const wchar_t* className, uint32_t width, uint32_t height) {
  winapi::WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(winapi::WNDCLASSEXW);
  windowClass.lpfnWndProc = winapi::DefWindowProcW;
  windowClass.lpszClassName = className;
  winapi::RegisterClassExW(&windowClass);
  winapi::HWND window = winapi::CreateWindowExW(0, className, L"Renderer", winapi::WS_OVERLAPPEDWINDOW, 0, 0,
                                                int(width), int(height), nullptr, nullptr, nullptr, nullptr);
  winapi::ShowWindow(window, winapi::SW_SHOW);
  return window;
}

// A window with a renderer made, bound to it and set up. Reports of the set-up are dropped.
class VulkanRendererTest : public VulkanTest {
 protected:
  static constexpr uint32_t kWidth = 64;
  static constexpr uint32_t kHeight = 48;

  void SetUp() override {
    VulkanTest::SetUp();
    if (IsSkipped()) return;
    window = MakeWindow(L"ZYRVKTEST", kWidth, kHeight);
    renderer = std::make_unique<zyr::VulkanRenderer>();
    ASSERT_EQ(renderer->Init(), 0);
    ASSERT_EQ(renderer->SetupWindow(nullptr, window, kWidth, kHeight), 0);
    ASSERT_EQ(renderer->Setup(), 0);
    Reports();
  }
  void TearDown() override {
    if (renderer) renderer->CleanUp();
    renderer.reset();
    if (window) winapi::DestroyWindow(window);
    VulkanTest::TearDown();
  }

  winapi::HWND window = nullptr;
  std::unique_ptr<zyr::VulkanRenderer> renderer;
};

// The engine over the Vulkan renderer, installed on a window of its own. Reports of the set-up
// are dropped.
class VulkanEngineTest : public VulkanTest {
 protected:
  static constexpr uint32_t kWidth = 64, kHeight = 48;

  void SetUp() override {
    VulkanTest::SetUp();
    if (IsSkipped()) return;
    window = MakeWindow(L"ZYRVKENGINE", kWidth, kHeight);
    ASSERT_EQ(zyr::ChooseRenderer(1), 1);
    renderer = static_cast<zyr::VulkanRenderer*>(zyr::GetRenderer());
    ASSERT_EQ(renderer->SetupWindow(nullptr, window, kWidth, kHeight), 0);
    ASSERT_EQ(renderer->Setup(), 0);
    Reports();
  }
  void TearDown() override {
    if (renderer) {
      renderer->CleanUp();
      zyr::DeleteRenderer();
    }
    if (window) winapi::DestroyWindow(window);
    VulkanTest::TearDown();
  }

  winapi::HWND window = nullptr;
  zyr::VulkanRenderer* renderer = nullptr;
};

// The image flag that makes an image a render target.
inline constexpr uint32_t kRenderTarget = 0x4;

// An image's pixels as the renderer reads them back.
inline std::vector<uint8_t> ReadImage(zyr::Renderer& renderer, zyr::RendererImage* image) {
  uint8_t* pixels = nullptr;
  const uint32_t count = renderer.GetImageData(&image, &pixels);
  std::vector<uint8_t> bytes(pixels, pixels + count);
  delete[] pixels;
  return bytes;
}

// One pixel's values repeated `times` times (bytes unless the pixel says otherwise).
template <typename Values = std::vector<uint8_t>>
Values Repeat(const Values& pixel, size_t times) {
  Values values;
  for (size_t i = 0; i < times; ++i) values.insert(values.end(), pixel.begin(), pixel.end());
  return values;
}

}  // namespace zyrtest
