// The renderer's identity, its data words, the OpenGL context on the engine's window, the
// start of rendering, presenting and clean-up.
#include "opengl2renderer.h"

#include "core/apperrors.h"
#include "zyr.h"

#include <winapi/winapi.h>

namespace zyr {

using namespace winapi;

namespace {

constexpr wchar_t kWindowClass[] = L"ZYROPENGLWINDOW2";
constexpr WORD kProgramIcon = 104;

// The plain format without multisampling. It serves the temporary window and is the fallback for
// the real one.
PIXELFORMATDESCRIPTOR WantedPixelFormat() {
  PIXELFORMATDESCRIPTOR wanted{};
  wanted.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  wanted.nVersion = 1;
  wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SUPPORT_COMPOSITION;
  wanted.iPixelType = PFD_TYPE_RGBA;
  wanted.cColorBits = 32;
  wanted.cAlphaBits = 8;
  wanted.cDepthBits = 24;
  wanted.iLayerType = PFD_MAIN_PLANE;
  return wanted;
}
const PIXELFORMATDESCRIPTOR kPixelFormat = WantedPixelFormat();

// Pairs of attribute and wanted value, closed by a single 0. The last pair asks for 4 samples per
// pixel.
constexpr int kMultisampleAttributes[] = {WGL_DRAW_TO_WINDOW_ARB, 1, WGL_SUPPORT_OPENGL_ARB, 1,
                                          WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB, WGL_COLOR_BITS_ARB, 24,
                                          WGL_ALPHA_BITS_ARB, 8, WGL_DEPTH_BITS_ARB, 24,
                                          WGL_STENCIL_BITS_ARB, 0, WGL_DOUBLE_BUFFER_ARB, 1,
                                          WGL_SAMPLE_BUFFERS_ARB, 1, WGL_SAMPLES_ARB, 4, 0};
constexpr FLOAT kNoFloatAttributes[] = {0};

constexpr char kMissingFeatures[] =
    "Your graphics card does not support one or more OpenGL features required by this program. Please check if "
    "there are any driver updates available for your card.";

// The registration may fail because an earlier attempt registered the class already.
void RegisterContextWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(WNDCLASSEXW);
  // CS_OWNDC gives a window of this class a device context of its own, which lives as long as the
  // window.
  windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIcon));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
}

// wglChoosePixelFormatARB can only be fetched with a context current, and a window takes one
// pixel format for life, so the context is made on a window of its own.
bool FetchFormatChooserOn(HWND temp, OpenGL2Functions& gl) {
  // The device context is not released on any path here; it belongs to the window and goes when
  // FetchFormatChooser destroys that.
  HDC dc = GetDC(temp);
  if (!dc) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get temp DC");
    return false;
  }
  // The window needs a pixel format before wglCreateContext can make a context for it.
  const int format = ChoosePixelFormat(dc, &kPixelFormat);
  if (!format) {
    ReportMessage("Error", __FILE__, __LINE__, "Temp choose Format Failed");
    return false;
  }
  if (!SetPixelFormat(dc, format, &kPixelFormat)) {
    ReportMessage("Error", __FILE__, __LINE__, "Temp set Pixel Format Failed: %d", int(winapi::GetLastError()));
    return false;
  }
  HGLRC context = wglCreateContext(dc);
  if (!context || !wglMakeCurrent(dc, context)) {
    if (context) wglDeleteContext(context);
    ReportMessage("Error", __FILE__, __LINE__, "Temp wglMakeCurrent Failed");
    return false;
  }
  // A null pointer is no failure here: ChooseMultisampleFormat checks for it and the plain format
  // is used instead.
  gl.wglChoosePixelFormatARB =
      reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(wglGetProcAddress("wglChoosePixelFormatARB"));
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  return true;
}

bool FetchFormatChooser(HINSTANCE instance, OpenGL2Functions& gl) {
  // Created without WS_VISIBLE, so the window does not appear on screen.
  HWND temp = CreateWindowExW(0, kWindowClass, L"", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, 0,
                              1, 1, nullptr, nullptr, instance, nullptr);
  if (!temp) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create temp window");
    return false;
  }
  const bool fetched = FetchFormatChooserOn(temp, gl);
  // Destroyed whether or not the fetch succeeded; the function pointer in gl is all that is kept.
  DestroyWindow(temp);
  return fetched;
}

// 0 when the driver offers no 4x multisampled format.
int ChooseMultisampleFormat(HDC dc, PFNWGLCHOOSEPIXELFORMATARBPROC choose) {
  if (!choose) return 0;
  int format = 0;
  UINT count = 0;
  // The call can succeed and still find no format, so the count is checked as well as the result.
  if (choose(dc, kMultisampleAttributes, kNoFloatAttributes, 1, &format, &count) && count > 0) return format;
  ReportMessage("Warning", __FILE__, __LINE__, "Multisample Choose Format Failed");
  return 0;
}

}  // namespace

Renderer* MakeOpenGL2Renderer() { return new OpenGL2Renderer; }

int OpenGL2Renderer::GetIdentifier() { return kRendererOpenGL2; }
const char* OpenGL2Renderer::GetRendererName() { return "OpenGL"; }
int OpenGL2Renderer::QueryFlag1() { return 0; }
int OpenGL2Renderer::QueryFlag2() { return 0; }
// OpenGL exposes no physical device, render pass or swap chain object, so this and the following
// members give neutral answers to the common interface.
void* OpenGL2Renderer::GetPhysicalDevice() { return nullptr; }
int OpenGL2Renderer::IsRenderPassActive() { return 0; }
void OpenGL2Renderer::SetPresentMode(int) {}
int OpenGL2Renderer::ForcePresent() { return 0; }
void OpenGL2Renderer::RequestSwapChainRebuild() {}
void OpenGL2Renderer::DestroySurface() {}

// Sets the capabilities and conventions the rest of the engine reads. Clip depth runs from -1 to 1
// in OpenGL, hence depthZeroToOne is 0. Setup reads reversedDepth, so this has to run before it.
int OpenGL2Renderer::Init() {
  supportsDepthImages = 1;
  supports32BitIndices = 1;
  supportsNonPow2Images = 1;
  supportsNonPow2Mipmaps = 0;
  supportsDepthClamp = 0;
  supportsShadowMapping = 1;
  flipYForImages = 1;
  invertY = 0;
  depthZeroToOne = 0;
  reversedDepth = 0;
  return 0;
}

// Leaves the OpenGL context current on the calling thread, which Setup depends on. Returns 0 on
// success and kRendererUnusable after reporting the step that failed. What was acquired up to then
// stays in the members for CleanUp.
int OpenGL2Renderer::SetupWindow(void* moduleInstance, void* window, uint32_t width, uint32_t height) {
  surfaceWidth = width;
  surfaceHeight = height;
  window_ = static_cast<HWND>(window);
  deviceContext_ = GetDC(window_);
  if (!deviceContext_) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get DC");
    return kRendererUnusable;
  }
  HINSTANCE instance = static_cast<HINSTANCE>(moduleInstance);
  RegisterContextWindowClass(instance);
  // Must come before the real window's format is set, because that window can take a pixel format
  // only once.
  if (!FetchFormatChooser(instance, gl)) return kRendererUnusable;

  // Tries the 4x multisampled format first and falls back to the plain one when that yields 0.
  int format = ChooseMultisampleFormat(deviceContext_, gl.wglChoosePixelFormatARB);
  if (!format) format = ChoosePixelFormat(deviceContext_, &kPixelFormat);
  if (!format) {
    ReportMessage("Error", __FILE__, __LINE__, "Choose Format Failed");
    return kRendererUnusable;
  }
  // The index decides which format is set, so passing the plain descriptor along with a
  // multisampled index does no harm.
  if (!SetPixelFormat(deviceContext_, format, &kPixelFormat)) {
    ReportMessage("Error", __FILE__, __LINE__, "Set Pixel Format Failed: %d", int(winapi::GetLastError()));
    return kRendererUnusable;
  }
  context_ = wglCreateContext(deviceContext_);
  if (!wglMakeCurrent(deviceContext_, context_)) {
    ReportMessage("Error", __FILE__, __LINE__, "Make Current Failed");
    return kRendererUnusable;
  }
  return 0;
}

// The window's own framebuffer follows the window size, so only the recorded size needs updating.
int OpenGL2Renderer::ResizeWindow(void*, void*, uint32_t width, uint32_t height) {
  surfaceWidth = width;
  surfaceHeight = height;
  return 0;
}

// Needs the context from SetupWindow to be current, since both loading the functions and querying
// the limits depend on it.
int OpenGL2Renderer::Setup() {
  if (!gl.Load()) {
    PlatformMessage(kMissingFeatures);
    // The program cannot run at all: that must not look like a clean exit.
    ExitProcess(1);
  }
  GLint value = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
  maxImageSize = uint32_t(value);
  glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &value);
  // OpenGL counts single floats here while the member counts vectors of four: 4096 components make
  // 1024 vectors.
  maxVertexUniformVectors = uint32_t(value) / 4;
  glGetIntegerv(GL_MAX_FRAGMENT_UNIFORM_COMPONENTS, &value);
  maxPixelUniformVectors = uint32_t(value) / 4;
  glGetIntegerv(GL_MAX_VARYING_FLOATS, &value);
  maxVaryingFloats = uint32_t(value);

  // Rows are packed without padding. At OpenGL's default alignment of 4, a row of three RGB
  // pixels, 9 bytes, would be taken as 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glClearColor(0, 0, 0, 0);
  // The clear depth is the far plane, which is 1 here because Init sets reversedDepth to 0.
  glClearDepth(reversedDepth ? 0 : 1);

  // Both buffers start cleared, and through the engine's own clear and frame, so that the clear
  // colour and the frame's bookkeeping hold from the first frame.
  zyr::ClearScreen();
  zyr::Swap();
  zyr::ClearScreen();
  return 0;
}

int OpenGL2Renderer::Swap() {
  // Running out of GPU memory shows only in the error flag, read once a frame.
  if (glGetError() == GL_OUT_OF_MEMORY) {
    ReportMessage("Error", __FILE__, __LINE__, "Ran out of GPU memory, try using smaller or fewer images");
    // Thrown before SwapBuffers, so the frame that ran out of memory is not presented.
    throw 1;
  }
  SwapBuffers(deviceContext_);
  return 0;
}

void OpenGL2Renderer::SetVSync(int interval) {
  // The function comes from an extension that a driver may lack; the interval is then ignored.
  if (gl.wglSwapIntervalEXT) gl.wglSwapIntervalEXT(interval);
}

// The context is detached and deleted before the device context it was made on is released. Both
// handles are nulled, so a second call does nothing.
int OpenGL2Renderer::CleanUp() {
  if (deviceContext_ && context_) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
  }
  context_ = nullptr;
  if (window_ && deviceContext_) ReleaseDC(window_, deviceContext_);
  deviceContext_ = nullptr;
  return 0;
}

}  // namespace zyr
