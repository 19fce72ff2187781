// The capture devices: the test's scripted camera while one is set, else the V4L2 devices.
#include <mutex>
#include <set>

#include <winapi/test.h>

#include "media/camera_device.h"

namespace winapi {
namespace {

class FakeCamera;

struct Script {
  std::mutex mutex;  // held while frames are delivered, so Stop waits for a delivery to end
  int width = 0;
  int height = 0;
  std::function<std::vector<BYTE>(int frame)> frames;
  // The number passed to frames for the next delivery; SetFakeCamera starts it at 0 again.
  int next = 0;
  // Plain pointers, kept valid because a camera's destructor takes it out through Stop.
  std::set<FakeCamera*> streaming;
};

Script& Scripted() {
  static Script script;
  return script;
}

constexpr const char* kFakeName = "scripted camera";

class FakeCamera final : public CameraDevice {
 public:
  FakeCamera(int w, int h) {
    width = w;
    height = h;
  }
  ~FakeCamera() override { Stop(); }

  bool Start(FrameSink frameSink) override {
    std::lock_guard lock(Scripted().mutex);
    // Set under the lock, as DeliverCameraFrame reads it there. A second Start replaces the sink
    // and keeps the single entry.
    sink = std::move(frameSink);
    Scripted().streaming.insert(this);
    return true;
  }
  // Must not be called from within the sink: the delivering thread already holds this mutex.
  void Stop() override {
    std::lock_guard lock(Scripted().mutex);
    Scripted().streaming.erase(this);
  }

  FrameSink sink;
};

}  // namespace

std::vector<std::string> CaptureDeviceNames() {
  {
    std::lock_guard lock(Scripted().mutex);
    if (Scripted().frames) return {kFakeName};
  }
  return V4L2CaptureDevices();
}

std::unique_ptr<CameraDevice> OpenCaptureDevice(const std::string& name) {
  {
    std::lock_guard lock(Scripted().mutex);
    if (Scripted().frames) {
      if (name != kFakeName) return nullptr;
      return std::make_unique<FakeCamera>(Scripted().width, Scripted().height);
    }
  }
  return OpenV4L2Device(name);
}

// An empty frames function turns the scripted camera off. Cameras already open keep the size they
// were created with.
void test::SetFakeCamera(int width, int height, std::function<std::vector<BYTE>(int frame)> frames) {
  std::lock_guard lock(Scripted().mutex);
  Script& script = Scripted();
  script.width = width;
  script.height = height;
  script.frames = std::move(frames);
  script.next = 0;
}

int test::DeliverCameraFrame() {
  std::lock_guard lock(Scripted().mutex);
  Script& script = Scripted();
  // With nobody streaming, the frame number does not advance.
  if (!script.frames || script.streaming.empty()) return 0;
  std::vector<BYTE> frame = script.frames(script.next++);
  // The cameras share one buffer, so a change made by one sink is seen by the next.
  for (FakeCamera* camera : script.streaming) camera->sink(frame.data(), LONG(frame.size()));
  return int(script.streaming.size());
}

}  // namespace winapi
