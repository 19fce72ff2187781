// Streaming the device camera into an image: the camera's thread leaves each frame in the raw
// frame buffer under the frame lock, and the main thread turns the newest into the image's
// pixels once per frame.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "images/cimage.h"
#include "core/registries.h"
#include "windowscore_camera.h"
#include "zyr.h"

using namespace winapi;

namespace zyr {
namespace {

// Runs a capture graph whose frames cross from the grabber's thread to the main thread through one
// global stream record and one lock. SetDeviceCameraToImage builds the graph, creates the image
// and both buffers, and only then runs it. BufferCB copies each frame into the raw buffer and
// raises a flag; DeviceCameraUpdate converts the flagged frame and loads it into the image. There
// is one stream at a time, and image ID 0 ends it. ReleaseStream undoes everything but the image,
// whether the stream is stopped, fails to start or loses its image.
class FrameLock {
 public:
  FrameLock() { InitializeCriticalSectionAndSpinCount(&section, 4000); }
  ~FrameLock() { DeleteCriticalSection(&section); }
  CRITICAL_SECTION section{};
};
FrameLock frameLock;

// Width and height are set before the graph runs and stay fixed while it does, so the callback
// reads them without the lock.
struct CameraStream {
  cImage* image = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t* raw = nullptr;   // height x row stride bytes, as the grabber delivers
  uint8_t* rgba = nullptr;  // width x height x 4
  // Raised and lowered under the lock together with the raw buffer; atomic because
  // DeviceCameraUpdate also looks at it before taking the lock.
  std::atomic<int> newFrame{0};
  IFilterGraph2* graph = nullptr;
  IMediaControl* control = nullptr;
  ISampleGrabber* grabber = nullptr;
  class CameraSampleHandler* handler = nullptr;
};
CameraStream stream;

// Owned by the stream through new and delete. The reference counts it reports are fixed numbers,
// so a Release from the grabber cannot destroy it.
class CameraSampleHandler : public ISampleGrabberCB {
 public:
  virtual ~CameraSampleHandler() = default;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT SampleCB(double, IMediaSample*) override { return S_OK; }
  HRESULT BufferCB(double, BYTE* buffer, LONG length) override {
    if (length <= 0 || !stream.raw) return S_OK;
    // The smaller size bounds the copy, so neither buffer is overrun. At 638 x 480 a row of 1914
    // bytes is padded to 1916, so at most 919680 bytes are copied.
    const size_t size = std::min(size_t(length), CameraRowStride(stream.width) * stream.height);
    EnterCriticalSection(&frameLock.section);
    std::memcpy(stream.raw, buffer, size);
    // A frame the main thread has not yet taken is simply overwritten, so the newest one wins.
    stream.newFrame = 1;
    LeaveCriticalSection(&frameLock.section);
    return S_OK;
  }
};

// Everything but the image; the graph is stopped first.
void ReleaseStream() {
  // The callback writes into the raw buffer through the handler, so neither may be freed while the
  // graph still runs.
  if (stream.control) stream.control->Stop();
  Drop(stream.control);
  Drop(stream.grabber);
  Drop(stream.graph);
  std::free(stream.raw);
  std::free(stream.rgba);
  stream.raw = stream.rgba = nullptr;
  // The handler does not count references, so it must outlive the grabber that calls it.
  delete stream.handler;
  stream.handler = nullptr;
  stream.newFrame = 0;
}

bool FailStream(const char* message) {
  Warning(message);
  ReleaseStream();
  return false;
}

// Camera -> sample grabber (RGB24, frames to the handler) -> null renderer.
bool BuildStreamGraph() {
  IMoniker* device = ChooseCaptureDevice("Failed to get camera stream - ", true);
  if (!device) return false;
  IBindCtx* context = nullptr;
  if (FAILED(CreateBindCtx(0, &context))) {
    device->Release();
    return FailStream("Failed to get camera stream - Couldn't create a bind context for moniker");
  }
  IBaseFilter* camera = nullptr;
  IBaseFilter* grabberFilter = nullptr;
  IBaseFilter* nullRenderer = nullptr;
  // Drop skips the filters not made yet, so this works from each step below.
  const auto fail = [&](const char* message) {
    Drop(camera);
    Drop(grabberFilter);
    Drop(nullRenderer);
    return FailStream(message);
  };
  const bool made = SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                                               reinterpret_cast<void**>(&stream.graph)));
  // The result is kept for later, so that device and context are released in one place on success
  // and failure alike.
  const bool bound = made && SUCCEEDED(stream.graph->AddSourceFilterForMoniker(device, context, L"Camera", &camera));
  device->Release();
  context->Release();
  if (!made) return fail("DirectShow could not be initialised. Failed to CoCreateInstance");
  if (FAILED(stream.graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&stream.control))))
    return fail("Failed to set camera to image - unable to get media controller");
  if (!bound) return fail("Failed to get camera stream - Failed in AddSourceFilterForMoniker");
  if (FAILED(CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(&grabberFilter))))
    return fail("Failed to create grabber filter");
  if (FAILED(stream.graph->AddFilter(grabberFilter, L"Sample Grabber"))) return fail("Failed to add grabber filter");
  if (FAILED(grabberFilter->QueryInterface(IID_ISampleGrabber, reinterpret_cast<void**>(&stream.grabber))))
    return fail("Failed to get sample grabber");
  AM_MEDIA_TYPE type{};
  type.majortype = MEDIATYPE_Video;
  type.subtype = MEDIASUBTYPE_RGB24;
  stream.handler = new CameraSampleHandler;
  // The type must be set before the pins are joined, as it limits the formats the grabber accepts.
  // The 1 selects BufferCB; 0 would select SampleCB.
  if (FAILED(stream.grabber->SetMediaType(&type)) || FAILED(stream.grabber->SetCallback(stream.handler, 1)) ||
      !ConnectFirstPins(stream.graph, camera, grabberFilter))
    return fail("Failed to connect source and sample grabber filters");
  if (FAILED(CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(&nullRenderer))))
    return fail("Failed to create null renderer");
  if (FAILED(stream.graph->AddFilter(nullRenderer, L"Null Filter")) ||
      !ConnectFirstPins(stream.graph, grabberFilter, nullRenderer))
    return fail("Failed to add null renderer");
  // The graph holds its own references to the filters added to it, so the local ones can go.
  Drop(camera);
  Drop(grabberFilter);
  Drop(nullRenderer);
  return true;
}

void StopStreaming() {
  if (!stream.image) return;
  // This leaves only null members, so a further call, such as one from ImageDeletedForCamera while
  // the image is deleted, finds nothing to release.
  ReleaseStream();
  delete stream.image;  // which takes it out of the image registry
  stream.image = nullptr;
}

}  // namespace

// The camera index plays no part in the choice of device.
int SetDeviceCameraToImage(uint32_t, uint32_t imageID) {
  if (cImage* existing = imageID ? imageRegistry.GetItem(imageID) : nullptr) {
    if (existing == stream.image) {
      Warning("Device camera is already streaming to that image");
      return 1;
    }
    Error("Failed to set device camera to image, image already exists");
    return 0;
  }
  if (!imageID) {
    StopStreaming();
    return 1;
  }
  if (stream.image) {
    Error("Cannot change image ID whilst the camera is streaming, use an ID of 0 first to clear the existing image, "
          "then use the new ID");
    return 0;
  }
  if (!BuildStreamGraph()) return 0;
  if (!ConnectedFrameSize(stream.grabber, stream.width, stream.height))
    Warning("Failed to get camera width and height");
  stream.image = new cImage;
  stream.image->CreateBlankImage(stream.width, stream.height, 0, false);
  stream.image->SetID(imageID);
  imageRegistry.AddItem(stream.image, imageID);
  // Both buffers must exist before Run, since BufferCB drops frames while raw is null. 640 x 480
  // gives 1920 x 480 = 921600 raw bytes and 1228800 bytes of RGBA.
  stream.raw = static_cast<uint8_t*>(std::calloc(CameraRowStride(stream.width), stream.height));
  stream.rgba = static_cast<uint8_t*>(std::calloc(size_t(stream.width) * stream.height, 4));
  if (FAILED(stream.control->Run())) {
    StopStreaming();
    Error("Failed to run camera stream");
    return 0;
  }
  return 1;
}

// A camera with nowhere to stream to stops.
void ImageDeletedForCamera(cImage* image) {
  if (image != stream.image) return;
  ReleaseStream();
  stream.image = nullptr;
}

void DeviceCameraUpdate() {
  // A cheap look without the lock, so a main-loop frame without a new camera frame never waits for
  // the callback.
  if (!stream.grabber || !stream.raw || !stream.rgba || !stream.newFrame) return;
  EnterCriticalSection(&frameLock.section);
  if (!stream.newFrame) {
    LeaveCriticalSection(&frameLock.section);
    return;
  }
  // Converted under the lock, or the callback could replace the rows halfway through.
  CameraFrameToRGBA(stream.raw, CameraRowStride(stream.width) * stream.height, stream.width, stream.height, stream.rgba);
  stream.newFrame = 0;
  LeaveCriticalSection(&frameLock.section);
  // Only the main thread uses the RGBA buffer, so the load needs no lock and does not hold up the
  // camera.
  stream.image->LoadFromData(stream.width, stream.height, stream.rgba, 0);
}

}  // namespace zyr
