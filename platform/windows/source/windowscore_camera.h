// What camera streaming and the capture screen share: choosing the device and reading a frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include <winapi/winapi.h>

namespace zyr {

// The capture screen's controls.
inline constexpr int kPreviewControl = 123;
inline constexpr int kCaptureButton = 124;
inline constexpr int kCancelButton = 125;

// The first video-input device with an output pin, as a moniker the caller releases; null when
// there is none. Failures are warned as prefix + the reason; with reportMissing also the
// absence of a device.
winapi::IMoniker* ChooseCaptureDevice(const char* prefix, bool reportMissing);

// Joins the first unconnected output pin of from to the first unconnected input pin of to.
bool ConnectFirstPins(winapi::IFilterGraph2* graph, winapi::IBaseFilter* from, winapi::IBaseFilter* to);

// The frame size of the grabber's connected media type; 640 x 480 without a video-info format.
bool ConnectedFrameSize(winapi::ISampleGrabber* grabber, uint32_t& width, uint32_t& height);

// A frame as the grabber delivers it (blue, green, red; bottom row first; rows of the width x 3
// rounded up to 4 bytes) into RGBA rows from the top with alpha 255. Only rows that lie wholly
// within size are read; the others are left as they are.
void CameraFrameToRGBA(const uint8_t* frame, size_t size, uint32_t width, uint32_t height, uint8_t* rgba);
// Releases a COM object, if any, and forgets it.
template <class T>
void Drop(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

constexpr size_t CameraRowStride(uint32_t width) { return (size_t(width) * 3 + 3) & ~size_t(3); }

}  // namespace zyr
