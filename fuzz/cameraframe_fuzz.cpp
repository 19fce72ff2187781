// Camera frames of any length: the first four bytes give the width (1-512) and the height
// (1-512), the rest is the frame as a capture device delivers it, in YUYV and as the grabber's
// bottom-up RGB24, turned into the grabber's layout and into RGBA.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../platform/winapi/source/media/camera_device.h"
#include "../platform/windows/source/windowscore_camera.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t width = 1 + ((data[0] | data[1] << 8) & 511);
  const uint32_t height = 1 + ((data[2] | data[3] << 8) & 511);
  const uint8_t* frame = data + 4;
  const size_t length = size - 4;
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  zyr::CameraFrameToRGBA(frame, length, width, height, rgba.data());
  // The device's own frames are used only when they hold every row.
  if (length >= size_t(width) * 2 * height) {
    std::vector<uint8_t> converted(zyr::CameraRowStride(width) * height);
    winapi::ConvertYUYV(frame, winapi::LONG(width * 2), int(width), int(height), converted.data());
  }
  return 0;
}
