// The OpenGL 2 renderer on a real window under X (xvfb-run): the window, the renderer bound to
// it, and the reports and message boxes of the test.
#pragma once

// Tests call OpenGL beyond 1.1 directly to look at what the renderer made. Before any GL header.
#define GL_GLEXT_PROTOTYPES 1

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "opengl2/opengl2renderer.h"
#include "support/message_sink.h"
#include "zyr.h"

#include <winapi/test.h>
#include <winapi/winapi.h>

namespace zyrtest {

// A 64 x 48 window with a renderer whose context is made and current on it.
class GLWindow {
 public:
  static constexpr uint32_t kWidth = 64;
  static constexpr uint32_t kHeight = 48;

  GLWindow() {
    winapi::WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(winapi::WNDCLASSEXW);
    windowClass.lpfnWndProc = winapi::DefWindowProcW;
    windowClass.lpszClassName = L"ZYRGLTEST";
    winapi::RegisterClassExW(&windowClass);
    window = winapi::CreateWindowExW(0, L"ZYRGLTEST", L"Renderer", winapi::WS_OVERLAPPEDWINDOW, 0, 0, kWidth,
                                     kHeight, nullptr, nullptr, nullptr, nullptr);
    winapi::ShowWindow(window, winapi::SW_SHOW);
    renderer.Init();
    setupWindowResult = renderer.SetupWindow(nullptr, window, kWidth, kHeight);
  }
  ~GLWindow() {
    renderer.CleanUp();
    winapi::DestroyWindow(window);
  }
  GLWindow(const GLWindow&) = delete;
  GLWindow& operator=(const GLWindow&) = delete;

  winapi::HWND window = nullptr;
  zyr::OpenGL2Renderer renderer;
  int setupWindowResult = -1;
};

// Red, green and blue of one pixel of the installed renderer's back buffer, counted from the top.
inline std::array<int, 3> ScreenPixel(int x, int y) {
  uint8_t* pixels = nullptr;
  zyr::GetRenderer()->GetDataFromScreen(&pixels, x, y, 1, 1);
  const std::array<int, 3> rgb{pixels[0], pixels[1], pixels[2]};
  delete[] pixels;
  return rgb;
}

// Reports reach Reports() as "E text" (errors) and "W text" (warnings).
class GLTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    reports().clear();
    zyr::SetErrorCallback([](const char* text) { reports().push_back(std::string("E ") + text); });
    zyr::SetWarningCallback([](const char* text) { reports().push_back(std::string("W ") + text); });
  }
  void TearDown() override {
    winapi::test::AllowAllGLFunctions();
    zyr::SetErrorCallback(nullptr);
    zyr::SetWarningCallback(nullptr);
  }

  // The reports since the last call.
  static std::vector<std::string> Reports() { return std::exchange(reports(), {}); }

  MessageSink sink;

 private:
  static std::vector<std::string>& reports() {
    static std::vector<std::string> list;
    return list;
  }
};

// A renderer that is set up and ready to draw.
class GLRendererTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (IsSkipped()) return;
    gl_ = std::make_unique<GLWindow>();
    ASSERT_EQ(gl_->setupWindowResult, 0) << testing::PrintToString(Reports()) << sink.DebugOutput();
    ASSERT_EQ(renderer().Setup(), 0);
    Reports();
  }
  void TearDown() override {
    gl_.reset();
    GLTest::TearDown();
  }

  zyr::OpenGL2Renderer& renderer() { return gl_->renderer; }

  static GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  }
  // Leaves the binding of the active unit as it was, so the renderer's cache stays true.
  static GLint TextureParameter(GLuint texture, GLenum name) {
    const GLint bound = Integer(GL_TEXTURE_BINDING_2D);
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return value;
  }

 private:
  std::unique_ptr<GLWindow> gl_;
};

}  // namespace zyrtest
