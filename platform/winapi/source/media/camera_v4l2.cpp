// V4L2 capture: YUYV or RGB24 frames from four memory-mapped buffers, read by a thread of the
// device and converted to DirectShow's layout.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <thread>

#include <winapi/test.h>

#include "media/camera_device.h"

namespace winapi {
namespace {

// The number asked for and the capacity of maps_; the driver may grant another number.
constexpr int kBuffers = 4;
std::string deviceFolder = "/dev";

int Control(int fd, unsigned long request, void* argument) {
  int result;
  do result = ioctl(fd, request, argument);
  while (result == -1 && errno == EINTR);
  return result;
}

bool CanCapture(int fd) {
  v4l2_capability capability{};
  if (Control(fd, VIDIOC_QUERYCAP, &capability) != 0) return false;
  // The general field covers the whole device, which may have several nodes; device_caps, when
  // filled in, describes just this node.
  const uint32_t caps = capability.capabilities & V4L2_CAP_DEVICE_CAPS ? capability.device_caps : capability.capabilities;
  return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

BYTE Clamp(int value) { return BYTE(std::clamp(value, 0, 255)); }

class V4L2Device final : public CameraDevice {
 public:
  // Owns the descriptor from here on.
  explicit V4L2Device(int fd) : fd_(fd) {}
  ~V4L2Device() override {
    // The thread uses the descriptor, so it has to end before the close.
    Stop();
    close(fd_);
  }

  // YUYV first, as nearly every camera offers it; the driver may change the size asked for.
  bool ChooseFormat() {
    for (const uint32_t format : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_RGB24}) {
      v4l2_format f{};
      f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      f.fmt.pix.width = 640;
      f.fmt.pix.height = 480;
      f.fmt.pix.pixelformat = format;
      f.fmt.pix.field = V4L2_FIELD_NONE;
      // The driver may succeed with another pixel format than the one asked for, so the answer is
      // compared.
      if (Control(fd_, VIDIOC_S_FMT, &f) != 0 || f.fmt.pix.pixelformat != format) continue;
      // The limit keeps frame sizes within 32 bits: 16384 x 16384 x 3 is 805,306,368.
      if (f.fmt.pix.width == 0 || f.fmt.pix.height == 0 || f.fmt.pix.width > 16384 || f.fmt.pix.height > 16384) continue;
      format_ = format;
      width = int(f.fmt.pix.width);
      height = int(f.fmt.pix.height);
      // YUYV holds two pixels in four bytes, so a row of 640 takes at least 1280 bytes, and 1920
      // in RGB24. The driver may report more, for padding.
      const uint32_t minimum = f.fmt.pix.width * (format == V4L2_PIX_FMT_YUYV ? 2 : 3);
      stride_ = LONG(std::max(f.fmt.pix.bytesperline, minimum));
      return true;
    }
    return false;
  }

  bool Start(FrameSink sink) override {
    // Ends an earlier stream first, since assigning to a thread that is still joinable would
    // terminate the program.
    Stop();
    if (!MapBuffers()) return false;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Control(fd_, VIDIOC_STREAMON, &type) != 0) {
      UnmapBuffers();
      return false;
    }
    // Stop leaves this true, and a new thread would quit at once.
    quit_ = false;
    thread_ = std::thread([this, sink = std::move(sink)] { Capture(sink); });
    return true;
  }

  void Stop() override {
    // Nothing is streaming, so Start and the destructor can call Stop at any time.
    if (!thread_.joinable()) return;
    quit_ = true;
    // Joined before the buffers go, because Capture reads from them. The sink must not call Stop,
    // as a thread cannot join itself.
    thread_.join();
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Control(fd_, VIDIOC_STREAMOFF, &type);
    UnmapBuffers();
  }

 private:
  struct Mapping {
    // MAP_FAILED marks an unused slot, which UnmapBuffers skips.
    void* start = MAP_FAILED;
    size_t length = 0;
  };

  bool MapBuffers() {
    v4l2_requestbuffers request{};
    request.count = kBuffers;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Control(fd_, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) return false;
    // Buffers granted beyond the capacity of maps_ are left unused.
    count_ = std::min<uint32_t>(request.count, kBuffers);
    for (uint32_t i = 0; i < count_; ++i) {
      v4l2_buffer buffer{};
      buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buffer.memory = V4L2_MEMORY_MMAP;
      buffer.index = i;
      bool mapped = Control(fd_, VIDIOC_QUERYBUF, &buffer) == 0;
      if (mapped) {
        maps_[i].length = buffer.length;
        maps_[i].start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
        // Queued at once, as the driver fills only queued buffers.
        mapped = maps_[i].start != MAP_FAILED && Control(fd_, VIDIOC_QBUF, &buffer) == 0;
      }
      if (!mapped) {
        // Also undoes the buffers mapped in earlier rounds.
        UnmapBuffers();
        return false;
      }
    }
    return true;
  }

  void UnmapBuffers() {
    for (Mapping& map : maps_) {
      if (map.start != MAP_FAILED) munmap(map.start, map.length);
      map = {};
    }
    // A count of 0 frees the driver's buffers. It comes after the unmapping, since a driver may
    // refuse while they are mapped.
    v4l2_requestbuffers release{};
    release.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    release.memory = V4L2_MEMORY_MMAP;
    Control(fd_, VIDIOC_REQBUFS, &release);
    count_ = 0;
  }

  void Capture(const FrameSink& sink) {
    // Reused for every frame, so a sink has to copy what it wants to keep.
    std::vector<BYTE> frame(size_t(RowStride(width)) * size_t(height));
    const size_t needed = size_t(stride_) * size_t(height);
    while (!quit_) {
      pollfd ready{fd_, POLLIN, 0};
      // The 100 ms limit lets the loop notice quit_ even when no frames come.
      if (poll(&ready, 1, 100) <= 0) continue;
      v4l2_buffer buffer{};
      buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buffer.memory = V4L2_MEMORY_MMAP;
      if (Control(fd_, VIDIOC_DQBUF, &buffer) != 0) {
        if (errno != EAGAIN) return;  // the device went away
        continue;
      }
      // A short frame is dropped, since converting it would read stale bytes. At 640 x 480 in YUYV
      // with unpadded rows, 614,400 bytes are needed.
      if (buffer.index < count_ && buffer.bytesused >= needed) {
        const auto* data = static_cast<const BYTE*>(maps_[buffer.index].start);
        if (format_ == V4L2_PIX_FMT_YUYV) ConvertYUYV(data, stride_, width, height, frame.data());
        else ConvertRGB24(data, stride_, width, height, frame.data());
        sink(frame.data(), LONG(frame.size()));
      }
      // Returned even when the frame was dropped, or the driver would soon run out of buffers. It
      // must follow the conversion, as the driver may then overwrite the data.
      Control(fd_, VIDIOC_QBUF, &buffer);
    }
  }

  int fd_;
  uint32_t format_ = 0;
  LONG stride_ = 0;
  Mapping maps_[kBuffers];
  uint32_t count_ = 0;
  std::atomic<bool> quit_{false};
  std::thread thread_;
};

}  // namespace

void ConvertYUYV(const BYTE* source, LONG sourceStride, int width, int height, BYTE* frame) {
  const LONG stride = RowStride(width);
  for (int y = 0; y < height; ++y) {
    const BYTE* in = source + size_t(sourceStride) * size_t(y);
    // The top source row lands in the last output row.
    BYTE* out = frame + size_t(stride) * size_t(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      // BT.601 limited range; a pair of pixels shares its chroma.
      const int luma = (in[x * 2] - 16) * 298;
      // Pixels 2 and 3 both give 4, the start of their group, with U at byte 5 and V at byte 7.
      const int pair = (x & ~1) * 2;
      // In an odd width the last pixel has no V inside the row, so it counts as neutral.
      const int u = in[pair + 1] - 128, v = pair + 3 < width * 2 ? in[pair + 3] - 128 : 0;
      // The factors are scaled by 256, and 128 rounds before the shift. A luma of 235 with neutral
      // chroma gives 65390 >> 8, which is 255.
      out[x * 3 + 0] = Clamp((luma + 516 * u + 128) >> 8);
      out[x * 3 + 1] = Clamp((luma - 100 * u - 208 * v + 128) >> 8);
      out[x * 3 + 2] = Clamp((luma + 409 * v + 128) >> 8);
    }
  }
}

void ConvertRGB24(const BYTE* source, LONG sourceStride, int width, int height, BYTE* frame) {
  const LONG stride = RowStride(width);
  for (int y = 0; y < height; ++y) {
    const BYTE* in = source + size_t(sourceStride) * size_t(y);
    BYTE* out = frame + size_t(stride) * size_t(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      // V4L2's RGB24 stores red first, so the outer bytes change places.
      out[x * 3 + 0] = in[x * 3 + 2];
      out[x * 3 + 1] = in[x * 3 + 1];
      out[x * 3 + 2] = in[x * 3 + 0];
    }
  }
}

std::vector<std::string> V4L2CaptureDevices() {
  std::vector<std::string> devices;
  std::error_code error;
  // With an error code, a missing folder gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(deviceFolder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("video", 0) != 0) continue;
    const int fd = open(entry.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (CanCapture(fd)) devices.push_back(entry.path().string());
    close(fd);
  }
  // Folder order is unspecified. This is plain text order, so video10 comes before video2.
  std::sort(devices.begin(), devices.end());
  return devices;
}

std::unique_ptr<CameraDevice> OpenV4L2Device(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!CanCapture(fd)) {
    close(fd);
    return nullptr;
  }
  auto device = std::make_unique<V4L2Device>(fd);
  // The device owns the descriptor by now, and its destructor closes it on this return.
  if (!device->ChooseFormat()) return nullptr;
  return device;
}

void test::SetCameraDeviceFolder(const std::string& folder) { deviceFolder = folder.empty() ? "/dev" : folder; }

}  // namespace winapi
