// Making the context and loading the OpenGL functions: what a driver without a function gets.
#include "gl_fixture.h"

namespace {

using OpenGL2StartUp = zyrtest::GLTest;
using zyrtest::GLWindow;

constexpr char kGraphicsCard[] =
    "Your graphics card does not support one or more OpenGL features required by this program. Please check if "
    "there are any driver updates available for your card.";

// Keeps the order in which the boxes were shown, and the comparisons below depend on it.
std::vector<std::string> Texts(const std::vector<winapi::test::MessageBox>& boxes) {
  std::vector<std::string> texts;
  for (const auto& box : boxes) texts.push_back(box.text);
  return texts;
}

// A failed start must end the process with a status that says so.
TEST_F(OpenGL2StartUp, AMissingRequiredFunctionShowsBothMessagesAndExitsWithFailure) {
  // The name in the message can differ from the denied one: without glShaderSourceARB the user
  // reads "glShaderSource". For the blend function both names are denied, because either of them
  // would do.
  struct Case {
    std::vector<const char*> denied;
    const char* named;
  } cases[] = {
      {{"glCreateShader"}, "glCreateShader"},
      {{"glShaderSourceARB"}, "glShaderSource"},
      {{"glLinkProgramARB"}, "glLinkProgram"},
      {{"glVertexAttrib4fv"}, "glVertexAttrib4fv"},
      {{"glActiveTexture"}, "glActiveTexture"},
      {{"glBlendFuncSeparate", "glBlendFuncSeparateEXT"}, "glBlendFuncSeparate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    GLWindow gl;
    ASSERT_EQ(gl.setupWindowResult, 0);
    // Denied only after the window exists, so the context is made normally and the failure falls
    // into Setup.
    for (const char* name : c.denied) winapi::test::DenyGLFunction(name);
    sink.Clear();
    int exitCode = 0;
    // The test layer turns the end of the process into an exception, so the test can go on and
    // read the exit code. Setup must not return at all here.
    try {
      gl.renderer.Setup();
      ADD_FAILURE() << "Setup returned";
    } catch (const winapi::test::ProcessExit& exit) {
      exitCode = int(exit.code);
    }
    EXPECT_NE(exitCode, 0);
    EXPECT_EQ(Texts(sink.Boxes()),
              (std::vector<std::string>{std::string("Failed to load OpenGL extension ") + c.named, kGraphicsCard}));
    // The denials do not belong to the window, so they have to be lifted by hand or the next case
    // would start with them.
    winapi::test::AllowAllGLFunctions();
  }
}

// Missing optional functions are no reason to stop.
TEST_F(OpenGL2StartUp, StartUpGoesOnWithoutOptionalFunctions) {
  // Only the lacking frame-buffer function is told to the user, in one box. The other three cases
  // must pass without any message.
  struct Case {
    const char* denied;
    std::vector<std::string> boxes;
  } cases[] = {
      {"glGenFramebuffersEXT", {"Failed to get OpenGL extension glGenFramebuffersEXT"}},
      {"glBlendFuncSeparate", {}},  // found under its EXT name
      {"glGenerateMipmap", {}},     // found under its EXT name
      {"wglSwapIntervalEXT", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.denied);
    GLWindow gl;
    ASSERT_EQ(gl.setupWindowResult, 0);
    winapi::test::DenyGLFunction(c.denied);
    sink.Clear();
    EXPECT_EQ(gl.renderer.Setup(), 0);
    EXPECT_EQ(Texts(sink.Boxes()), c.boxes);
    EXPECT_GT(gl.renderer.maxImageSize, 0u);
    winapi::test::AllowAllGLFunctions();
  }
}

// Without the frame-buffer functions a render target is refused and nothing missing is called.
TEST_F(OpenGL2StartUp, RenderTargetsAreRefusedWithoutFrameBufferFunctions) {
  GLWindow gl;
  ASSERT_EQ(gl.setupWindowResult, 0);
  winapi::test::DenyGLFunction("glGenFramebuffersEXT");
  ASSERT_EQ(gl.renderer.Setup(), 0);
  // Throws away what was reported during Setup, so that the check below sees only the refusal.
  Reports();
  zyr::RendererImage* image = nullptr;
  ASSERT_EQ(gl.renderer.CreateImage2D(zyr::kImageFormatRGBA8, 8, 8, nullptr, 0, &image), 0);
  zyr::RendererFrameBuffer* target = nullptr;
  EXPECT_EQ(gl.renderer.CreateFrameBuffer(image, nullptr, 1, &target), zyr::kRendererUnusable);
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Render targets are not supported by this graphics driver"});
  // Going back to the window's own frame buffer must succeed even without the functions, as no
  // render target could have been bound.
  EXPECT_EQ(gl.renderer.BindFrameBuffer(nullptr, nullptr), 0);
  // The refused target took nothing over, so the image is still the test's to delete, and this
  // must come before the renderer goes.
  gl.renderer.DeleteImage(image, 1);
}

TEST_F(OpenGL2StartUp, PixelFormatIsMultisampledWhenTheDriverOffersIt) {
  struct Case {
    const char* denied;
    GLint samples;
  } cases[] = {
      {nullptr, 4},
      {"wglChoosePixelFormatARB", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.denied ? c.denied : "none");
    // Here the denial comes before the window, unlike in the tests above, because the pixel format
    // is chosen while the window is set up. Later it would have no effect.
    if (c.denied) winapi::test::DenyGLFunction(c.denied);
    GLWindow gl;
    ASSERT_EQ(gl.setupWindowResult, 0);
    // Starts at -1, so that a query without an answer is not taken for the 0 samples of the second
    // case.
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, c.samples);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    winapi::test::AllowAllGLFunctions();
  }
}

TEST_F(OpenGL2StartUp, SetupWindowFailsWithoutAWindow) {
  zyr::OpenGL2Renderer renderer;
  renderer.Init();
  // With no window there is no device context, and the call must say so by its result. CleanUp has
  // to cope with a renderer that got no further than this.
  EXPECT_EQ(renderer.SetupWindow(nullptr, nullptr, 64, 48), zyr::kRendererUnusable);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Failed to get DC"});
  EXPECT_EQ(renderer.CleanUp(), 0);
}

}  // namespace
