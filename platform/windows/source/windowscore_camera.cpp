// The video-input devices: how many there are, choosing one, and reading its frames.
#include "windowscore_camera.h"

#include <algorithm>
#include <string>

#include "zyr.h"

using namespace winapi;

namespace zyr {
namespace {

void Warn(const char* prefix, const char* reason) { Warning((std::string(prefix) + reason).c_str()); }

// A capture device delivers on an output pin.
bool HasOutputPin(IBaseFilter* filter) {
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins))) return false;
  bool found = false;
  IPin* pin = nullptr;
  while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_INFO info{};
    if (SUCCEEDED(pin->QueryPinInfo(&info))) {
      found = info.dir == PINDIR_OUTPUT;
      // QueryPinInfo adds a reference to the owning filter, which has to be given back for each
      // pin.
      info.pFilter->Release();
    }
    pin->Release();
  }
  pins->Release();
  return found;
}

// Returns the first free pin in the wanted direction, or null. The caller owns the reference.
IPin* FirstUnconnectedPin(IBaseFilter* filter, PIN_DIRECTION direction) {
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins))) return nullptr;
  IPin* pin = nullptr;
  while (pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_INFO info{};
    IPin* peer = nullptr;
    const bool queried = SUCCEEDED(pin->QueryPinInfo(&info));
    if (queried) info.pFilter->Release();
    // A connected pin hands back a reference to its peer, released at once. Only a pin without a
    // peer can match, and the break keeps its reference for the caller.
    if (pin->ConnectedTo(&peer) == S_OK) peer->Release();
    else if (queried && info.dir == direction) break;
    pin->Release();
    // Cleared so that running out of pins returns null and not a released pin.
    pin = nullptr;
  }
  pins->Release();
  return pin;
}

// The video-input category's monikers; null (with the reason warned) when there are none.
IEnumMoniker* VideoInputDevices(const char* prefix, bool reportMissing) {
  ICreateDevEnum* devices = nullptr;
  if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                              reinterpret_cast<void**>(&devices)))) {
    Warn(prefix, "Couldn't create system enumerator");
    return nullptr;
  }
  IEnumMoniker* monikers = nullptr;
  const HRESULT listed = devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0);
  devices->Release();
  if (FAILED(listed)) Warn(prefix, "Couldn't create class enumerator");
  else if (listed == S_FALSE && reportMissing) Warn(prefix, "No video capture device was detected.");
  // An empty category answers S_FALSE, which FAILED does not catch, so only S_OK counts as a list.
  // The caller releases it.
  return listed == S_OK ? monikers : nullptr;
}

}  // namespace

// Returns the first device that binds to a filter and has an output pin. The caller must release
// the moniker.
IMoniker* ChooseCaptureDevice(const char* prefix, bool reportMissing) {
  IEnumMoniker* monikers = VideoInputDevices(prefix, reportMissing);
  if (!monikers) return nullptr;
  IMoniker* chosen = nullptr;
  IMoniker* moniker = nullptr;
  while (!chosen && monikers->Next(1, &moniker, nullptr) == S_OK) {
    IBaseFilter* filter = nullptr;
    // The filter is bound only to look at its pins and is released again. A device that fails to
    // bind is warned about and passed over.
    if (FAILED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)))) {
      Warn(prefix, "Couldn't bind moniker to filter object");
    } else {
      if (HasOutputPin(filter)) chosen = moniker;
      filter->Release();
    }
    // The chosen moniker keeps the reference that Next gave it; the rejected ones are released
    // here.
    if (!chosen) moniker->Release();
  }
  monikers->Release();
  if (!chosen && reportMissing) Warn(prefix, "No suitable video capture device found");
  return chosen;
}

bool ConnectFirstPins(IFilterGraph2* graph, IBaseFilter* from, IBaseFilter* to) {
  IPin* output = FirstUnconnectedPin(from, PINDIR_OUTPUT);
  IPin* input = FirstUnconnectedPin(to, PINDIR_INPUT);
  // Connect runs only when both pins were found. The pins are released either way, as the graph
  // holds its own references.
  const bool connected = output && input && SUCCEEDED(graph->Connect(output, input));
  if (output) output->Release();
  if (input) input->Release();
  return connected;
}

// Width and height are always set: they stay at 640 by 480 when false is returned.
bool ConnectedFrameSize(ISampleGrabber* grabber, uint32_t& width, uint32_t& height) {
  width = 640;
  height = 480;
  AM_MEDIA_TYPE type{};
  if (FAILED(grabber->GetConnectedMediaType(&type))) return false;
  bool found = false;
  // The format block is read as a VIDEOINFOHEADER only when its type says so and it is large
  // enough.
  if (IsEqualGUID(type.formattype, FORMAT_VideoInfo) && type.cbFormat >= sizeof(VIDEOINFOHEADER) && type.pbFormat) {
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
    // A negative height means rows stored from the top down, so -480 is taken as 480.
    const LONG w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    if (w > 0 && h > 0 && w <= 16384 && h <= 16384) {
      width = uint32_t(w);
      height = uint32_t(h);
      found = true;
    }
  }
  CoTaskMemFree(type.pbFormat);
  return found;
}

// Turns a frame of blue, green, red rows, stored from the bottom up, into RGBA from the top down.
void CameraFrameToRGBA(const uint8_t* frame, size_t size, uint32_t width, uint32_t height, uint8_t* rgba) {
  const size_t stride = CameraRowStride(width), row = size_t(width) * 3;
  // Without one full row there is nothing to convert, and size - row below would wrap around.
  if (!width || size < row) return;
  // The last row needs no padding after it: with a row of 6 bytes and a stride of 8, 14 bytes hold
  // (14 - 6) / 8 + 1 = 2 rows. A short frame leaves the remaining output rows untouched.
  const uint32_t rows = uint32_t(std::min<size_t>(height, (size - row) / stride + 1));
  for (uint32_t r = 0; r < rows; ++r) {
    const uint8_t* in = frame + size_t(r) * stride;
    // Row 0 of a frame 480 high is written to output row 479.
    uint8_t* out = rgba + size_t(height - 1 - r) * width * 4;
    for (uint32_t x = 0; x < width; ++x, in += 3, out += 4) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  }
}

// Gives 1 when a usable device exists and 0 otherwise, without warning that none was found.
int GetNumDeviceCameras() {
  IMoniker* device = ChooseCaptureDevice("Failed to get num cameras - ", false);
  if (!device) return 0;
  device->Release();
  return 1;
}

int GetCameraStatus() {
  // A running capture already proves there is a camera, so the devices are not listed. Otherwise a
  // listed device is enough; unlike GetNumDeviceCameras, this does not bind it or check its pins.
  if (IsCapturingImage()) return 1;
  IEnumMoniker* monikers = VideoInputDevices("Failed to check camera status - ", false);
  if (!monikers) return 0;
  monikers->Release();
  return 1;
}

}  // namespace zyr
