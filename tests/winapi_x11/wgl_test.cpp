// WGL over SDL under X: the renderer's start-up with its temporary window, pixel formats,
// contexts, drawing and read-back, swap interval, and function lookup.
#include <GL/gl.h>

#include "x11_fixture.h"

using namespace winapi;

namespace {

// The renderer's wish: double-buffered RGBA, 32 colour bits, 8 alpha, 24 depth.
constexpr PIXELFORMATDESCRIPTOR kWanted{
    .nSize = sizeof(PIXELFORMATDESCRIPTOR), .nVersion = 1,
    .dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SUPPORT_COMPOSITION,
    .iPixelType = PFD_TYPE_RGBA, .cColorBits = 32, .cAlphaBits = 8, .cDepthBits = 24, .iLayerType = PFD_MAIN_PLANE};

// Pairs of attribute and value, ended by a single 0. The last two pairs ask for one sample buffer
// with 4 samples; the start-up test expects these to select format 2 and later reads 4 back from
// GL_SAMPLES.
int multisampleAttributes[] = {WGL_DRAW_TO_WINDOW_ARB, 1, WGL_SUPPORT_OPENGL_ARB, 1,
                               WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB, WGL_COLOR_BITS_ARB, 24,
                               WGL_ALPHA_BITS_ARB, 8, WGL_DEPTH_BITS_ARB, 24, WGL_STENCIL_BITS_ARB, 0,
                               WGL_DOUBLE_BUFFER_ARB, 1, WGL_SAMPLE_BUFFERS_ARB, 1, WGL_SAMPLES_ARB, 4, 0};
// The terminator alone: no float attributes are asked for.
constexpr FLOAT kNoFloats[] = {0};

// Contexts made through MakeContext are recorded in the fixture, so they are deleted even when an
// ASSERT leaves a test early.
class Wgl : public zyrtest::X11WindowTest {
 protected:
  void TearDown() override {
    // Releasing the current context comes first, so that none of the contexts deleted next is
    // still current on this thread. The base fixture's teardown runs last, after the contexts are
    // gone.
    wglMakeCurrent(nullptr, nullptr);
    for (HGLRC context : contexts) wglDeleteContext(context);
    // A test that stops between denying a function and allowing it again would otherwise pass the
    // denial on to the next test.
    test::AllowAllGLFunctions();
    X11WindowTest::TearDown();
  }

  // A null result goes back to the caller but is not recorded, so TearDown only deletes contexts
  // that exist.
  HGLRC MakeContext(HDC dc) {
    HGLRC context = wglCreateContext(dc);
    if (context) contexts.push_back(context);
    return context;
  }

  // A hidden window with format 1 and its context, as the renderer's temporary window.
  HWND MakeGLWindow(HGLRC* context) {
    HWND made = MakeWindow(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    HDC dc = GetDC(made);
    // The format has to be set before MakeContext runs: wglCreateContext yields null for a window
    // without one. The checks here are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &kWanted), &kWanted));
    *context = MakeContext(dc);
    EXPECT_NE(*context, nullptr);
    return made;
  }

  static PFNWGLCHOOSEPIXELFORMATARBPROC ChooseFunction() {
    return reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(wglGetProcAddress("wglChoosePixelFormatARB"));
  }

  std::vector<HGLRC> contexts;
};

}  // namespace

TEST_F(Wgl, TheRenderersStartUpDrawsMultisampled) {
  HGLRC tempContext;
  HWND temp = MakeGLWindow(&tempContext);
  EXPECT_EQ(ChoosePixelFormat(GetDC(temp), &kWanted), 1);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);  // creating a context makes it current only in SDL
  ASSERT_TRUE(wglMakeCurrent(GetDC(temp), tempContext));
  const PFNWGLCHOOSEPIXELFORMATARBPROC choose = ChooseFunction();
  ASSERT_NE(choose, nullptr);
  // The function pointer is used after its window is gone, as the renderer does. The temporary
  // context stays in the list until TearDown.
  DestroyWindow(temp);

  // The window is shown before its format is set, so that the checks below can tell whether the
  // replacement SDL window takes over visibility, title and place.
  ShowWindow(window, SW_SHOW);
  SDL_Window* before = test::SdlWindow(window);
  RECT placeBefore;
  GetWindowRect(window, &placeBefore);
  HDC dc = GetDC(window);
  int format = 0;
  UINT count = 0;
  // There is room for one format, and count reports how many were written.
  ASSERT_TRUE(choose(dc, multisampleAttributes, kNoFloats, 1, &format, &count));
  EXPECT_EQ(format, 2);
  EXPECT_EQ(count, 1u);
  ASSERT_TRUE(SetPixelFormat(dc, format, &kWanted));

  // A new SDL window with OpenGL, in the old one's place, behind the same handles.
  SDL_Window* after = test::SdlWindow(window);
  EXPECT_NE(after, before);
  // Masking with both flags and comparing with both demands that each is set; a plain test for
  // non-zero would pass with one.
  EXPECT_EQ(SDL_GetWindowFlags(after) & (SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN), SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  EXPECT_STREQ(SDL_GetWindowTitle(after), "Window");
  RECT placeAfter;
  GetWindowRect(window, &placeAfter);
  EXPECT_EQ(placeAfter, placeBefore);
  EXPECT_EQ(GetDC(window), dc);

  HGLRC context = MakeContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  EXPECT_EQ(samples, 4);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Starts as zeros, so a read-back that writes nothing cannot pass for green. The clear colour 0,
  // 1, 0, 1 comes back as the bytes 0, 255, 0, 255.
  GLubyte pixel[4] = {};
  // Read before SwapBuffers, because the back buffer's content is undefined after a swap.
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{0, 255, 0, 255}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_TRUE(SwapBuffers(dc));
}

// SDL makes a new context current as it creates it, so wglCreateContext must put back both the
// earlier context and the window it was bound to; the two are checked separately.
TEST_F(Wgl, CreatingAContextLeavesTheCurrentOneCurrent) {
  HGLRC first;
  HWND firstWindow = MakeGLWindow(&first);
  ASSERT_TRUE(wglMakeCurrent(GetDC(firstWindow), first));
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  HGLRC second;
  MakeGLWindow(&second);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), current);
  EXPECT_EQ(SDL_GL_GetCurrentWindow(), test::SdlWindow(firstWindow));
  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(Wgl, APixelFormatIsSetOncePerWindow) {
  HDC dc = GetDC(window);
  EXPECT_EQ(wglCreateContext(dc), nullptr);  // no format yet
  // A refused format must leave the window without one, since setting format 1 succeeds right
  // after.
  EXPECT_FALSE(SetPixelFormat(dc, 3, &kWanted));
  ASSERT_TRUE(SetPixelFormat(dc, 1, &kWanted));
  // Taken after the first success, because setting a format may replace the SDL window. Repeating
  // format 1 succeeds and asking for 2 fails, and neither may replace it again.
  SDL_Window* glWindow = test::SdlWindow(window);
  EXPECT_TRUE(SetPixelFormat(dc, 1, &kWanted));
  EXPECT_FALSE(SetPixelFormat(dc, 2, &kWanted));
  EXPECT_EQ(test::SdlWindow(window), glWindow);
}

TEST_F(Wgl, MultisamplingBeyondTheDriverFindsNoFormat) {
  HGLRC context;
  MakeGLWindow(&context);
  int attributes[] = {WGL_SAMPLE_BUFFERS_ARB, 1, WGL_SAMPLES_ARB, 64, 0};
  int format = -1;
  // Starts at a value that is not the expected answer, so the 0 checked below must have been
  // written by the failing call.
  UINT count = 7;
  EXPECT_FALSE(ChooseFunction()(GetDC(window), attributes, kNoFloats, 1, &format, &count));
  EXPECT_EQ(count, 0u);
}

// Xvfb's GLX refuses a swap interval; the answer is FALSE and the renderer paces itself.
TEST_F(Wgl, SwapIntervalIsRefusedUnderXvfb) {
  HGLRC context;
  HWND glWindow = MakeGLWindow(&context);
  ASSERT_TRUE(wglMakeCurrent(GetDC(glWindow), context));
  const auto swapInterval = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(wglGetProcAddress("wglSwapIntervalEXT"));
  ASSERT_NE(swapInterval, nullptr);
  EXPECT_FALSE(swapInterval(1));
}

TEST_F(Wgl, LookupGivesDriverFunctionsUnlessDenied) {
  HGLRC context;
  HWND glWindow = MakeGLWindow(&context);
  ASSERT_TRUE(wglMakeCurrent(GetDC(glWindow), context));
  EXPECT_NE(wglGetProcAddress("glCreateShader"), nullptr);
  EXPECT_EQ(wglGetProcAddress("wglGetExtensionsStringARB"), nullptr);  // only the layer's own wgl functions
  // One driver function and one of the layer's own are denied, as the denial covers both kinds. It
  // goes by name: glGenBuffers is still found.
  test::DenyGLFunction("glCreateShader");
  test::DenyGLFunction("wglSwapIntervalEXT");
  EXPECT_EQ(wglGetProcAddress("glCreateShader"), nullptr);
  EXPECT_EQ(wglGetProcAddress("wglSwapIntervalEXT"), nullptr);
  EXPECT_NE(wglGetProcAddress("glGenBuffers"), nullptr);
  test::AllowAllGLFunctions();
  EXPECT_NE(wglGetProcAddress("glCreateShader"), nullptr);
}
