// The filters of a capture graph: the camera (a source with one output pin), the sample grabber
// (an input and an output pin), and the renderers: the null renderer and the video window's, which
// shows nothing (one input pin each).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "media/camera_device.h"
#include "media/dshow_filters.h"

namespace winapi {

class CameraFilter final : public Filter {
 public:
  explicit CameraFilter(std::unique_ptr<CameraDevice> device) : device(std::move(device)) {
    AddPin(PINDIR_OUTPUT, L"Capture");
  }
  ~CameraFilter() override { device->Stop(); }

  const std::unique_ptr<CameraDevice> device;
};

class SampleGrabber final : public Filter, public ISampleGrabber {
 public:
  SampleGrabber() {
    AddPin(PINDIR_INPUT, L"Input");
    AddPin(PINDIR_OUTPUT, L"Output");
  }

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return Filter::AddRef(); }
  ULONG Release() override { return Filter::Release(); }

  HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT GetConnectedMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT SetBufferSamples(BOOL buffer) override;
  HRESULT GetCurrentBuffer(LONG* size, LONG* buffer) override;
  HRESULT SetCallback(ISampleGrabberCB* callback, LONG which) override;

  // Connection: whether the grabber takes frames of this size from the camera.
  bool Accept(int width, int height);
  int Width() {
    std::lock_guard lock(mutex_);
    return width_;
  }
  int Height() {
    std::lock_guard lock(mutex_);
    return height_;
  }
  // One frame from the camera's thread: kept while buffering, and handed to the callback.
  void Receive(BYTE* frame, LONG length);

 private:
  ~SampleGrabber() override = default;

  std::mutex mutex_;
  bool rgb24_ = false;  // the media type was set
  int width_ = 0;
  int height_ = 0;
  bool buffering_ = false;
  std::vector<BYTE> current_;
  ISampleGrabberCB* callback_ = nullptr;
  uint64_t frames_ = 0;
};

class RendererFilter final : public Filter {
 public:
  RendererFilter() { AddPin(PINDIR_INPUT, L"In"); }
};

}  // namespace winapi
