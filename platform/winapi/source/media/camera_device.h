// The capture devices behind the video-input category: V4L2 device nodes, or the test's scripted
// camera while one is set. Frames reach the sink in DirectShow's RGB24 layout: blue, green, red,
// bottom row first, rows of the width times 3 rounded up to a multiple of 4.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <winapi/winapi_types.h>

namespace winapi {

using FrameSink = std::function<void(BYTE* frame, LONG length)>;

class CameraDevice {
 public:
  virtual ~CameraDevice() = default;
  // Delivers every frame to sink on the device's own thread until Stop; false when the device
  // cannot stream.
  virtual bool Start(FrameSink sink) = 0;
  // Returns once no frame is being delivered.
  virtual void Stop() = 0;

  int width = 0;
  int height = 0;
};

constexpr LONG RowStride(int width) { return (LONG(width) * 3 + 3) & ~LONG(3); }

// The names of the devices that can capture, in the folder's name order.
std::vector<std::string> CaptureDeviceNames();
// The device with its format chosen, or null when it cannot capture.
std::unique_ptr<CameraDevice> OpenCaptureDevice(const std::string& name);

// V4L2: the nodes named video* in the device folder.
std::vector<std::string> V4L2CaptureDevices();
std::unique_ptr<CameraDevice> OpenV4L2Device(const std::string& path);

// Frame conversions into the layout above, from V4L2's top-down rows.
void ConvertYUYV(const BYTE* source, LONG sourceStride, int width, int height, BYTE* frame);
void ConvertRGB24(const BYTE* source, LONG sourceStride, int width, int height, BYTE* frame);

}  // namespace winapi
