// The capture graph: a camera connected to a sample grabber, whose output goes to a null renderer
// or to the video window. Running the graph starts the camera's thread, which hands each frame to
// the grabber; stopping it returns once no frame is being handed over.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "media/camera_filter.h"
#include "media/dshow_capture_graph.h"
#include "media/dshow_preview.h"

namespace winapi {

HRESULT SampleGrabber::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // The base class clears *object and refuses whatever interface it does not know either.
  if (!IsEqualGUID(iid, IID_ISampleGrabber)) return Filter::QueryInterface(iid, object);
  AddRef();
  *object = static_cast<ISampleGrabber*>(this);
  return S_OK;
}

HRESULT SampleGrabber::SetMediaType(const AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  // Only the major type and the subtype are compared. The frame size is not taken from here but
  // from the camera, through Accept.
  if (!IsEqualGUID(type->majortype, MEDIATYPE_Video) || !IsEqualGUID(type->subtype, MEDIASUBTYPE_RGB24))
    return VFW_E_NO_ACCEPTABLE_TYPES;
  std::lock_guard lock(mutex_);
  rgb24_ = true;
  return S_OK;
}

// Called by the graph while it connects a camera. It refuses until SetMediaType has succeeded, so
// the media type must be set before the pins are connected; after that it keeps the camera's size
// for GetConnectedMediaType.
bool SampleGrabber::Accept(int width, int height) {
  std::lock_guard lock(mutex_);
  if (!rgb24_) return false;
  width_ = width;
  height_ = height;
  return true;
}

HRESULT SampleGrabber::GetConnectedMediaType(AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  std::lock_guard lock(mutex_);
  if (!Pins()[0]->peer) return VFW_E_NOT_CONNECTED;
  // The format block passes to the caller with the media type, and by DirectShow's rule the caller
  // frees it with CoTaskMemFree.
  auto* info = static_cast<VIDEOINFOHEADER*>(CoTaskMemAlloc(sizeof(VIDEOINFOHEADER)));
  if (!info) return E_OUTOFMEMORY;
  *info = {};
  info->rcSource = info->rcTarget = {0, 0, width_, height_};
  // A positive height in a BITMAPINFOHEADER means that the rows run from the bottom up.
  info->bmiHeader = {sizeof(BITMAPINFOHEADER), width_, height_, 1, 24, 0, DWORD(RowStride(width_) * height_), 0, 0, 0, 0};
  *type = {MEDIATYPE_Video, MEDIASUBTYPE_RGB24, TRUE, FALSE, ULONG(RowStride(width_) * height_), FORMAT_VideoInfo,
           nullptr, sizeof(VIDEOINFOHEADER), reinterpret_cast<BYTE*>(info)};
  return S_OK;
}

HRESULT SampleGrabber::SetBufferSamples(BOOL buffer) {
  std::lock_guard lock(mutex_);
  // Switching buffering off keeps the last stored frame, so GetCurrentBuffer can still return it.
  buffering_ = buffer != FALSE;
  return S_OK;
}

// Sizes are in bytes although the buffer is typed LONG. A null buffer asks for the size alone.
// With 100 bytes stored, a *size of 60 copies 60 bytes, and a *size of 200 copies 100 and sets
// *size to 100. Before the first stored frame the result is VFW_E_WRONG_STATE.
HRESULT SampleGrabber::GetCurrentBuffer(LONG* size, LONG* buffer) {
  if (!size) return E_POINTER;
  std::lock_guard lock(mutex_);
  if (current_.empty()) return VFW_E_WRONG_STATE;
  if (!buffer) {
    *size = LONG(current_.size());
    return S_OK;
  }
  if (*size < 0) return E_INVALIDARG;
  *size = std::min(*size, LONG(current_.size()));
  std::memcpy(buffer, current_.data(), size_t(*size));
  return S_OK;
}

HRESULT SampleGrabber::SetCallback(ISampleGrabberCB* callback, LONG which) {
  // Only method 1, BufferCB, is supported; a null callback clears the current one whatever the
  // method.
  if (which != 1 && callback) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  callback_ = callback;
  return S_OK;
}

// Runs on the camera's thread. The time comes from the frame count at a nominal 30 frames a
// second, not from a clock: frame number 45 gets 1.5 seconds.
void SampleGrabber::Receive(BYTE* frame, LONG length) {
  ISampleGrabberCB* callback;
  double time;
  {
    // The lock covers only the shared state. The callback runs after it is released, so it may
    // call back into the grabber, for instance GetCurrentBuffer, without deadlock.
    std::lock_guard lock(mutex_);
    if (buffering_) current_.assign(frame, frame + length);
    callback = callback_;
    time = double(frames_++) / 30.0;
  }
  // The owner stops the graph before it lets the callback go.
  if (callback) callback->BufferCB(time, frame, length);
}

namespace {

// Gives null when the pin's filter does not derive from Filter; Contains answers false for null,
// so callers need no check of their own.
Filter* Owner(IPin* pin) { return dynamic_cast<Filter*>(static_cast<Pin*>(pin)->filter); }

// The graph holds one reference to each filter in filters_ and never drops one before its
// destructor. That is what keeps the raw pointers streaming_ and grabber_, and the peers of
// connected pins, valid while it lives.
class CaptureGraph final : public IFilterGraph2, public IMediaControl, public IVideoWindow {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IFilterGraph2)) *object = static_cast<IFilterGraph2*>(this);
    else if (IsEqualGUID(iid, IID_IMediaControl)) *object = static_cast<IMediaControl*>(this);
    else if (IsEqualGUID(iid, IID_IVideoWindow)) *object = static_cast<IVideoWindow*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (!left) delete this;
    return left;
  }

  HRESULT AddFilter(IBaseFilter* filter, LPCWSTR) override {
    if (!filter) return E_POINTER;
    auto* own = dynamic_cast<Filter*>(filter);
    // A filter may be added once only, since each entry is released once in the destructor.
    if (!own || Contains(own)) return E_INVALIDARG;
    own->AddRef();
    filters_.push_back(own);
    return S_OK;
  }

  HRESULT AddSourceFilterForMoniker(IMoniker* moniker, IBindCtx* context, LPCWSTR name, IBaseFilter** filter) override {
    if (!moniker || !filter) return E_POINTER;
    *filter = nullptr;
    if (const HRESULT bound = moniker->BindToObject(context, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter));
        FAILED(bound))
      return bound;
    // The reference from BindToObject belongs to the caller; AddFilter takes a separate one for
    // the graph.
    AddFilter(*filter, name);
    return S_OK;
  }

  HRESULT Connect(IPin* output, IPin* input) override {
    if (!output || !input) return E_POINTER;
    auto* from = static_cast<Pin*>(output);
    auto* to = static_cast<Pin*>(input);
    if (!Contains(Owner(output)) || !Contains(Owner(input)) || from->direction != PINDIR_OUTPUT ||
        to->direction != PINDIR_INPUT)
      return E_INVALIDARG;
    if (from->peer || to->peer) return VFW_E_ALREADY_CONNECTED;
    // Checked last because Accepts also stores the frame size in the grabber. The camera has to be
    // connected to the grabber before the grabber is connected to a renderer.
    if (!Accepts(Owner(output), Owner(input))) return VFW_E_NO_ACCEPTABLE_TYPES;
    from->peer = to;
    to->peer = from;
    return S_OK;
  }

  HRESULT Run() override {
    if (running_) return S_OK;
    for (Filter* filter : filters_) {
      auto* camera = dynamic_cast<CameraFilter*>(filter);
      // The peer is the grabber's input, as Accepts lets a camera connect to nothing else. An
      // unconnected camera is passed over, and a graph without a connected one still counts as
      // running.
      Pin* out = camera ? camera->Pins()[0]->peer : nullptr;
      if (!out) continue;
      auto* grabber = dynamic_cast<SampleGrabber*>(Owner(out));
      // The lambda holds plain pointers to the graph and the grabber, so the device must be
      // stopped before either goes. It looks at preview_ for every frame, which lets the window be
      // shown or hidden while the camera runs; holding previewMutex_ during Offer keeps the
      // preview from being destroyed in the middle of it.
      const bool started = camera->device->Start([this, grabber](BYTE* frame, LONG length) {
        grabber->Receive(frame, length);
        std::lock_guard lock(previewMutex_);
        if (preview_) preview_->Offer(frame, length);
      });
      if (!started) return E_FAIL;
      streaming_ = camera;
    }
    running_ = true;
    return S_OK;
  }
  HRESULT Pause() override { return S_OK; }
  HRESULT Stop() override {
    // previewMutex_ must not be held here: stopping waits for the frame in progress, and that
    // frame may itself be waiting for the mutex.
    if (streaming_) streaming_->device->Stop();
    streaming_ = nullptr;
    running_ = false;
    return S_OK;
  }
  HRESULT StopWhenReady() override { return Stop(); }

  // The video window exists once RenderStream has connected its renderer. Showing it opens the
  // preview when the grabber feeding it has its frame size.
  HRESULT put_Owner(OAHWND owner) override { return Set(owner_, owner); }
  HRESULT put_WindowStyle(LONG style) override { return Set(style_, style); }
  HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) override {
    // The arguments are a corner and a size, the field holds edges: 10, 20, 640, 480 becomes {10,
    // 20, 650, 500}.
    return Set(position_, RECT{left, top, left + width, top + height});
  }
  // Owner and position are read at this point, so they have to be set before the window is shown.
  // Hiding leaves `shown` null, and the assignment below then destroys the open preview.
  HRESULT put_Visible(LONG visible) override {
    if (!videoWindow_) return E_NOINTERFACE;
    std::unique_ptr<Preview> shown;
    if (visible != OAFALSE && grabber_) {
      shown = std::make_unique<Preview>(reinterpret_cast<HWND>(owner_), position_, grabber_->Width(), grabber_->Height());
      shown->drain = reinterpret_cast<HWND>(drain_);
    }
    // The new preview is built and given its drain before the lock is taken, so the camera's
    // thread is not held up meanwhile and never sees it half set up.
    std::lock_guard lock(previewMutex_);
    preview_ = std::move(shown);
    return S_OK;
  }
  HRESULT put_MessageDrain(OAHWND drain) override {
    if (!videoWindow_) return E_NOINTERFACE;
    drain_ = drain;
    std::lock_guard lock(previewMutex_);
    if (preview_) preview_->drain = reinterpret_cast<HWND>(drain);
    return S_OK;
  }

  HRESULT AddVideoRenderer(Pin* output) {
    auto* renderer = new RendererFilter;
    AddFilter(renderer, L"Video Renderer");
    // Drops the creator's reference; the graph's own, taken in AddFilter, keeps the renderer
    // alive.
    renderer->Release();
    const HRESULT connected = Connect(output, renderer->Pins()[0]);
    if (SUCCEEDED(connected)) {
      videoWindow_ = true;
      grabber_ = dynamic_cast<SampleGrabber*>(Owner(output));
    }
    return connected;
  }

  bool Contains(Filter* filter) const { return filter && std::find(filters_.begin(), filters_.end(), filter) != filters_.end(); }

 private:
  ~CaptureGraph() {
    // The order matters: no frame may arrive once the preview and filters go. Peers are cleared
    // before any release because a filter that the application still holds would otherwise keep a
    // pointer to a deleted pin.
    Stop();
    preview_.reset();
    for (Filter* filter : filters_)
      for (Pin* pin : filter->Pins()) pin->peer = nullptr;
    for (Filter* filter : filters_) filter->Release();
  }

  // A camera feeds a grabber that was given its media type; a grabber whose input is connected
  // feeds a renderer.
  static bool Accepts(Filter* from, Filter* to) {
    if (auto* camera = dynamic_cast<CameraFilter*>(from)) {
      auto* grabber = dynamic_cast<SampleGrabber*>(to);
      // Accept has a side effect: on success the grabber takes over the camera's frame size.
      return grabber && grabber->Accept(camera->device->width, camera->device->height);
    }
    return dynamic_cast<SampleGrabber*>(from) && from->Pins()[0]->peer && dynamic_cast<RendererFilter*>(to);
  }

  // Stores a window property for put_Visible to use, and fails as long as no renderer is
  // connected.
  template <class T>
  HRESULT Set(T& field, T value) {
    if (!videoWindow_) return E_NOINTERFACE;
    field = value;
    return S_OK;
  }

  std::atomic<ULONG> references_{1};
  std::vector<Filter*> filters_;
  CameraFilter* streaming_ = nullptr;
  bool running_ = false;
  bool videoWindow_ = false;
  SampleGrabber* grabber_ = nullptr;  // the one feeding the video window
  OAHWND owner_ = 0;
  OAHWND drain_ = 0;
  LONG style_ = 0;
  RECT position_{};
  std::mutex previewMutex_;  // the camera's thread offers frames to the preview
  std::unique_ptr<Preview> preview_;
};

class CaptureGraphBuilder final : public Counted<ICaptureGraphBuilder2> {
 public:
  ~CaptureGraphBuilder() override {
    if (graph_) graph_->Release();
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_ICaptureGraphBuilder2)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<ICaptureGraphBuilder2*>(this);
    return S_OK;
  }

  HRESULT SetFiltergraph(IFilterGraph2* graph) override {
    if (!graph) return E_POINTER;
    if (graph_) return E_UNEXPECTED;
    graph->AddRef();
    // Kept as the concrete class because RenderStream needs Contains and AddVideoRenderer, which
    // the interface lacks.
    graph_ = static_cast<CaptureGraph*>(graph);
    return S_OK;
  }

  HRESULT RenderStream(const GUID* category, const GUID* type, IUnknown* source, IBaseFilter* compressor,
                       IBaseFilter* renderer) override {
    if (category || type || compressor || renderer) return E_NOTIMPL;
    if (!source) return E_POINTER;
    if (!graph_) return E_UNEXPECTED;
    IBaseFilter* base = nullptr;
    if (FAILED(source->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&base)))) return E_INVALIDARG;
    auto* filter = dynamic_cast<Filter*>(base);
    base->Release();
    // Contains only compares pointers, so it can be asked after the release above. Once it answers
    // true, the graph's reference keeps the filter alive.
    if (!graph_->Contains(filter)) return E_INVALIDARG;
    // The first free output pin is rendered; a filter whose outputs are all connected ends in
    // VFW_E_NOT_CONNECTED.
    for (Pin* pin : filter->Pins())
      if (pin->direction == PINDIR_OUTPUT && !pin->peer) return graph_->AddVideoRenderer(pin);
    return VFW_E_NOT_CONNECTED;
  }

 private:
  CaptureGraph* graph_ = nullptr;
};

// A new object starts with one reference and QueryInterface adds the caller's. Release drops the
// first, which also deletes the object when the interface was refused.
template <class T>
HRESULT Create(REFIID iid, void** object) {
  auto* created = new T;
  const HRESULT result = created->QueryInterface(iid, object);
  created->Release();
  return result;
}

}  // namespace

HRESULT CreateSampleGrabber(REFIID iid, void** object) { return Create<SampleGrabber>(iid, object); }
HRESULT CreateNullRenderer(REFIID iid, void** object) { return Create<RendererFilter>(iid, object); }
HRESULT CreateCaptureGraphBuilder(REFIID iid, void** object) { return Create<CaptureGraphBuilder>(iid, object); }
HRESULT CreateCaptureGraph(REFIID iid, void** object) { return Create<CaptureGraph>(iid, object); }

}  // namespace winapi
