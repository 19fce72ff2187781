// The image-capture screen: the main window shows the camera's preview above a "Capture" and a
// "Cancel" button, whose WM_COMMAND notifications reach the window procedure.
#include <cstdlib>
#include <string>
#include <vector>

#include "images/cimage.h"
#include "frame/enginestartup.h"
#include "video/imagecapture.h"
#include "windowscore_camera.h"
#include "zyr.h"

using namespace winapi;

namespace zyr {
namespace {

// Shows a live preview by running a capture graph whose video window becomes a child of a static
// control in the main window. PlatformShowCaptureScreen makes the graph objects, connects the
// filters, lays out the controls and runs the graph, keeping it all in one global record.
// cImage::CaptureFromCamera reads the grabber's buffered frame, so it has to come before
// PlatformHideCaptureScreen, which detaches the video window, releases the graph, destroys the
// controls and restores the window's popup style.
struct CaptureScreen {
  IFilterGraph2* graph = nullptr;
  ICaptureGraphBuilder2* builder = nullptr;
  IMediaControl* control = nullptr;
  IVideoWindow* videoWindow = nullptr;
  ISampleGrabber* grabber = nullptr;
  HWND preview = nullptr;
  HWND captureButton = nullptr;
  HWND cancelButton = nullptr;
  bool hadPopupStyle = false;
};
CaptureScreen screen;

// Drop nulls each pointer, so this may run on a half-made or an already released graph.
void ReleaseGraph() {
  Drop(screen.control);
  Drop(screen.videoWindow);
  Drop(screen.builder);
  Drop(screen.graph);
  Drop(screen.grabber);
}

bool FailPreview(const char* reason) {
  Warning((std::string("Failed to get camera stream - ") + reason).c_str());
  ReleaseGraph();
  return false;
}

// Camera -> sample grabber (RGB24, keeping the current frame) -> the video window.
bool BuildPreviewGraph() {
  // Relies on MakeGraph having succeeded, as the graph and the builder are used below without a
  // check.
  IMoniker* device = ChooseCaptureDevice("Failed to get camera stream - ", true);
  if (!device) {
    ReleaseGraph();
    return false;
  }
  IBindCtx* context = nullptr;
  if (FAILED(CreateBindCtx(0, &context))) {
    device->Release();
    return FailPreview("Couldn't create a bind context for moniker");
  }
  IBaseFilter* camera = nullptr;
  const HRESULT bound = screen.graph->AddSourceFilterForMoniker(device, context, L"Camera", &camera);
  device->Release();
  context->Release();
  if (FAILED(bound)) return FailPreview("Failed in AddSourceFilterForMoniker");
  IBaseFilter* grabberFilter = nullptr;
  const auto fail = [&](const char* reason) {
    Drop(camera);
    Drop(grabberFilter);
    return FailPreview(reason);
  };
  if (FAILED(CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(&grabberFilter))) ||
      FAILED(grabberFilter->QueryInterface(IID_ISampleGrabber, reinterpret_cast<void**>(&screen.grabber))))
    return fail("Failed in create grabber filter");
  if (FAILED(screen.graph->AddFilter(grabberFilter, L"Sample Grabber"))) return fail("Failed in add grabber filter");
  AM_MEDIA_TYPE type{};
  type.majortype = MEDIATYPE_Video;
  type.subtype = MEDIASUBTYPE_RGB24;
  // SetBufferSamples makes the grabber keep a copy of the latest frame, without which
  // GetCurrentBuffer in CaptureFromCamera has nothing to return. The type goes in before the pins
  // are joined, because it limits what they may agree on.
  if (FAILED(screen.grabber->SetMediaType(&type)) || FAILED(screen.grabber->SetBufferSamples(TRUE)) ||
      !ConnectFirstPins(screen.graph, camera, grabberFilter))
    return fail("Failed to connect sample grabber");
  if (FAILED(screen.builder->SetFiltergraph(screen.graph))) return fail("Failed to set capture filter graph");
  // With no sink given, the builder ends the stream in the default renderer, whose window the
  // graph's IVideoWindow then controls.
  if (FAILED(screen.builder->RenderStream(nullptr, nullptr, grabberFilter, nullptr, nullptr)))
    return fail("The device may already be in use");
  Drop(camera);
  Drop(grabberFilter);
  return true;
}

// For a child window the menu argument carries the control's ID, which comes back in its
// WM_COMMAND notifications.
HWND Control(LPCWSTR className, LPCWSTR text, int id, int x, int y, int width, int height, HWND parent) {
  return CreateWindowExW(0, className, text, WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN, x, y, width, height, parent,
                         reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}

void SetPopupStyle(HWND window, LONG style) {
  // Windows caches the frame, so a changed style takes full effect only after SetWindowPos with
  // SWP_FRAMECHANGED; the other flags make it ignore the zero position and size.
  SetWindowLongW(window, GWL_STYLE, style);
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void DestroyControl(HWND& window) {
  if (window) DestroyWindow(window);
  window = nullptr;
}

// The graph objects; a failure releases them all.
bool MakeGraph() {
  // Objects that already exist are kept. The chain stops at the first failure, so the graph is
  // queried only once it exists.
  const bool made =
      (screen.graph || SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                                                  reinterpret_cast<void**>(&screen.graph)))) &&
      (screen.builder || SUCCEEDED(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                                                    IID_ICaptureGraphBuilder2, reinterpret_cast<void**>(&screen.builder)))) &&
      (screen.control ||
       SUCCEEDED(screen.graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&screen.control)))) &&
      (screen.videoWindow ||
       SUCCEEDED(screen.graph->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&screen.videoWindow))));
  if (!made) ReleaseGraph();
  return made;
}

}  // namespace

bool PlatformShowCaptureScreen() {
  HWND main = static_cast<HWND>(PlatformGetWindowHandle());
  if (!main || !MakeGraph() || !BuildPreviewGraph()) return false;

  const LONG style = GetWindowLongW(main, GWL_STYLE);
  // WS_POPUP is the top bit, so as a LONG it is negative: the test has to be for non-zero, not for
  // greater than zero.
  if (style & LONG(WS_POPUP)) {
    SetPopupStyle(main, style & ~LONG(WS_POPUP));
    // Only set here and cleared on hiding, so showing the screen again with the style already gone
    // does not lose the need to restore it.
    screen.hadPopupStyle = true;
  }
  RECT client{};
  GetClientRect(main, &client);
  const int w = client.right, h = client.bottom;
  DestroyControl(screen.preview);
  // The bottom 48 pixels are left for the buttons. In a client area of 800 x 600 the preview is
  // 552 high, and the buttons span 290 to 390 and 410 to 510 across, 562 to 590 down, centred with
  // a gap of 20.
  screen.preview = Control(L"Static", L"", kPreviewControl, 0, 0, w, h - 48, main);
  screen.captureButton = Control(L"Button", L"Capture", kCaptureButton, w / 2 - 110, h - 38, 100, 28, main);
  screen.cancelButton = Control(L"Button", L"Cancel", kCancelButton, w / 2 + 10, h - 38, 100, 28, main);

  IVideoWindow* video = screen.videoWindow;
  // The owner comes first, because a WS_CHILD window needs a parent and its position is then
  // relative to the preview control.
  if (FAILED(video->put_Owner(reinterpret_cast<OAHWND>(screen.preview))) ||
      FAILED(video->put_WindowStyle(LONG(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN))))
    return false;
  video->SetWindowPosition(0, 0, w, h);
  if (FAILED(video->put_Visible(OATRUE))) return false;
  // Mouse and keyboard messages that reach the video window are passed on to the main window.
  video->put_MessageDrain(reinterpret_cast<OAHWND>(main));
  if (FAILED(screen.control->Run())) {
    Warning("Failed to get camera stream - Couldn't run the graph");
    return false;
  }
  return true;
}

void PlatformHideCaptureScreen() {
  HWND main = static_cast<HWND>(PlatformGetWindowHandle());
  if (!main) return;
  if (screen.control) screen.control->StopWhenReady();
  // The video window must be hidden and lose its owner before the graph is released and the
  // preview control destroyed.
  if (screen.videoWindow) {
    screen.videoWindow->put_Visible(OAFALSE);
    screen.videoWindow->put_Owner(0);
  }
  ReleaseGraph();
  DestroyControl(screen.preview);
  DestroyControl(screen.captureButton);
  DestroyControl(screen.cancelButton);
  if (screen.hadPopupStyle) SetPopupStyle(main, GetWindowLongW(main, GWL_STYLE) | LONG(WS_POPUP));
  screen.hadPopupStyle = false;
}

bool cImage::CaptureFromCamera() {
  if (!screen.grabber) return false;
  uint32_t width, height;
  ConnectedFrameSize(screen.grabber, width, height);
  LONG size = 0;
  // Without a buffer the call only reports the size needed; the second call fills the frame.
  if (FAILED(screen.grabber->GetCurrentBuffer(&size, nullptr)) || size <= 0) return false;
  std::vector<uint8_t> frame(static_cast<size_t>(size));
  if (FAILED(screen.grabber->GetCurrentBuffer(&size, reinterpret_cast<LONG*>(frame.data())))) return false;
  // Zero-filled, so rows that the frame does not cover stay transparent black.
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  CameraFrameToRGBA(frame.data(), size_t(size), width, height, rgba.data());
  LoadFromData(width, height, rgba.data(), 0);
  return true;
}

}  // namespace zyr
