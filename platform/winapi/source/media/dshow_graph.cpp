// A music-file filter graph: source filters that open files with FFmpeg, and a renderer that a
// feeding thread keeps supplied with decoded blocks on an internal mixer voice. Completion is
// reported once the file's last block has played.
#include "media/dshow_graph.h"
#include "media/dshow_filters.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <winapi/test.h>
#include <winapi/winapi_dshow.h>
#include <winapi/winapi_user.h>

#include "media/media_audio_decoder.h"
#include "kernel/text.h"
#include "audio/xaudio2_mixer.h"

namespace winapi {
namespace {

// Atomic because it is read without a lock.
std::atomic<bool> enumerationFails{false};  // by the test hook

constexpr uint32_t kBlockFrames = 4096;
constexpr uint32_t kRing = 8;        // blocks of decoded audio owned by the graph
// A slot is filled again after eight blocks. When slot 0 comes round for the ninth, at most three
// blocks are still queued, those in slots 5, 6 and 7, so its earlier contents are no longer in
// use.
constexpr uint32_t kMaxQueued = 4;   // at most this many on the voice, so a reused block has played

class SourceFilter final : public Filter {
 public:
  SourceFilter() { AddPin(PINDIR_OUTPUT, L"Output"); }

  AudioFileDecoder decoder;
};

class FilterEnum final : public Counted<IEnumFilters> {
 public:
  // Takes a reference to each filter, so the list stays valid even if the graph removes a filter
  // during the enumeration.
  explicit FilterEnum(std::vector<IBaseFilter*> filters) : filters_(std::move(filters)) {
    for (IBaseFilter* filter : filters_) filter->AddRef();
  }
  ~FilterEnum() override {
    for (IBaseFilter* filter : filters_) filter->Release();
  }

  HRESULT Next(ULONG count, IBaseFilter** filters, ULONG* fetched) override {
    ULONG given = 0;
    for (; given < count && next_ < filters_.size(); ++given, ++next_) {
      filters_[next_]->AddRef();
      filters[given] = filters_[next_];
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  // Stops at the end instead of passing it: with five filters and next_ at 3, Skip(4) moves next_
  // to 5 and returns S_FALSE.
  HRESULT Skip(ULONG count) override {
    const size_t left = filters_.size() - next_;
    next_ += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }

 private:
  std::vector<IBaseFilter*> filters_;
  size_t next_ = 0;
};

class FilterGraph;
// Guards the set of live graphs, which holds plain pointers without references; each graph enters
// and removes itself.
std::mutex graphsMutex;
std::set<FilterGraph*> graphs;

// mutex_ guards the graph's state and is shared with the feeding thread; the mixer's lock guards
// voice_. Where locks nest, the order is graphsMutex, then mutex_, then the mixer's lock. mutex_
// is not recursive, so public methods that take it must not be called while it is held.
class FilterGraph final : public IGraphBuilder,
                          public IMediaControl,
                          public IMediaSeeking,
                          public IMediaEventEx,
                          public IBasicAudio {
 public:
  FilterGraph() {
    voice_.running = false;
    {
      std::lock_guard lock(mixer::Lock());
      mixer::AddVoice(&voice_);
    }
    std::lock_guard lock(graphsMutex);
    graphs.insert(this);
    // Started last, when the voice is in place, as the thread uses the members at once.
    feeder_ = std::thread([this] { Feed(); });
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IGraphBuilder)) *object = static_cast<IGraphBuilder*>(this);
    else if (IsEqualGUID(iid, IID_IMediaControl)) *object = static_cast<IMediaControl*>(this);
    else if (IsEqualGUID(iid, IID_IMediaSeeking)) *object = static_cast<IMediaSeeking*>(this);
    else if (IsEqualGUID(iid, IID_IMediaEventEx)) *object = static_cast<IMediaEventEx*>(this);
    else if (IsEqualGUID(iid, IID_IBasicAudio)) *object = static_cast<IBasicAudio*>(this);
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
    std::lock_guard lock(mutex_);
    filter->AddRef();
    filters_.push_back(filter);
    return S_OK;
  }

  HRESULT RemoveFilter(IBaseFilter* filter) override {
    std::lock_guard lock(mutex_);
    const auto found = std::find(filters_.begin(), filters_.end(), filter);
    if (found == filters_.end()) return E_INVALIDARG;
    // rendered_ holds no reference, so it has to be cleared before the Release below, which may
    // delete the filter and its decoder. mutex_ keeps the feeding thread from decoding meanwhile.
    if (filter == rendered_) Disconnect();
    filters_.erase(found);
    filter->Release();
    return S_OK;
  }

  HRESULT EnumFilters(IEnumFilters** filters) override {
    if (!filters) return E_POINTER;
    // Lets a test see how callers handle a failed enumeration.
    if (enumerationFails) return E_FAIL;
    std::lock_guard lock(mutex_);
    *filters = new FilterEnum(filters_);
    return S_OK;
  }

  HRESULT AddSourceFilter(LPCWSTR file, LPCWSTR, IBaseFilter** filter) override {
    if (!file || !filter) return E_POINTER;
    *filter = nullptr;
    auto* source = new SourceFilter;
    if (const HRESULT opened = source->decoder.Open(Utf8FromWide(file)); FAILED(opened)) {
      source->Release();
      return opened;
    }
    // Called without mutex_, which AddFilter takes itself. The graph gets its own reference and
    // the initial one goes to the caller.
    AddFilter(source, nullptr);
    *filter = source;
    return S_OK;
  }

  HRESULT Render(IPin* pin) override {
    if (!pin) return E_POINTER;
    std::lock_guard lock(mutex_);
    auto* source = static_cast<SourceFilter*>(static_cast<Pin*>(pin)->filter);
    // Only the pointer is compared here; the source is not used until it is known to be in the
    // graph.
    if (std::find(filters_.begin(), filters_.end(), source) == filters_.end()) return E_INVALIDARG;
    // Opened before Disconnect, so that a file without usable audio leaves the one already
    // connected untouched. On success the graph is stopped and needs a new Run.
    if (!source->decoder.OpenAudio()) return VFW_E_CANNOT_RENDER;
    Disconnect();
    rendered_ = source;
    return S_OK;
  }

  HRESULT Run() override { return SetRunning(true); }
  HRESULT Pause() override { return SetRunning(false); }
  HRESULT Stop() override { return SetRunning(false); }
  HRESULT StopWhenReady() override { return SetRunning(false); }

  HRESULT GetDuration(LONGLONG* duration) override {
    if (!duration) return E_POINTER;
    std::lock_guard lock(mutex_);
    *duration = rendered_ ? rendered_->decoder.Duration() : 0;
    return rendered_ ? S_OK : E_FAIL;
  }

  HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) override {
    std::lock_guard lock(mutex_);
    if (current) {
      std::lock_guard mix(mixer::Lock());
      // What was submitted less what is still queued has been played; the min keeps the unsigned
      // difference from wrapping. Positions are in units of 100 ns: with start_ at 20,000,000 and
      // kOutputRate frames played, one second's worth, the result is 30,000,000.
      const uint64_t played = submitted_ - std::min(submitted_, mixer::QueuedFrames(voice_));
      *current = start_ + LONGLONG(played * 10'000'000 / mixer::kOutputRate);
    }
    if (stop) *stop = rendered_ ? rendered_->decoder.Duration() : 0;
    return S_OK;
  }

  HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG*, DWORD) override {
    if (!(currentFlags & AM_SEEKING_AbsolutePositioning)) return S_OK;
    if (!current) return E_POINTER;
    std::lock_guard lock(mutex_);
    if (!rendered_) return E_FAIL;
    // Seek and Restart share one hold of mutex_, so the feeding thread cannot queue a block from
    // the old place in between.
    rendered_->decoder.Seek(*current);
    Restart(*current);
    return S_OK;
  }

  HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG) override {
    std::lock_guard lock(mutex_);
    // Never waits: the timeout is ignored and an empty queue returns at once.
    if (events_.empty()) return E_ABORT;
    *code = events_.front();
    *param1 = *param2 = 0;
    events_.pop_front();
    return S_OK;
  }
  HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
  HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) override {
    std::lock_guard lock(mutex_);
    window_ = reinterpret_cast<HWND>(window);
    message_ = UINT(message);
    instance_ = instance;
    return S_OK;
  }

  HRESULT put_Volume(LONG volume) override {
    volume = std::clamp(volume, LONG(-10000), LONG(0));
    std::lock_guard lock(mixer::Lock());
    // The volume is in hundredths of a decibel: 0 gives a factor of 1, -2000 gives 0.1. The lower
    // limit is made true silence instead of 0.00001.
    voice_.volume = volume <= -10000 ? 0.0f : float(std::pow(10.0, volume / 2000.0));
    return S_OK;
  }

  // The test hook: the running file counts as played to its end.
  void Complete() {
    std::lock_guard lock(mutex_);
    if (!rendered_ || !running_) return;
    // Sends nothing itself. With the end marked and the queue empty, the next FeedBlocks reports
    // completion in the usual way, and only once.
    ended_ = true;
    std::lock_guard mix(mixer::Lock());
    voice_.queued = 0;
  }

 private:
  ~FilterGraph() {
    {
      // Leaving the set first keeps CompleteMediaGraphs from reaching a graph that is being
      // destroyed. The feeding thread is joined with mutex_ free, since it needs it to see quit_.
      // The voice leaves the mixer before the members, ring_ among them, are destroyed.
      std::lock_guard lock(graphsMutex);
      graphs.erase(this);
    }
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    feeder_.join();
    {
      std::lock_guard lock(mixer::Lock());
      mixer::RemoveVoice(&voice_);
    }
    for (IBaseFilter* filter : filters_) filter->Release();
  }

  HRESULT SetRunning(bool running) {
    std::lock_guard lock(mutex_);
    // Without a rendered source the graph stays stopped, though the call succeeds. Pause and Stop
    // do the same thing: the position and the queued blocks are kept, and Run goes on from there.
    running_ = running && rendered_;
    std::lock_guard mix(mixer::Lock());
    voice_.running = running_;
    return S_OK;
  }

  // Forgets every queued block; decoding goes on from the decoder's place, which is `position`.
  void Restart(LONGLONG position) {
    // Needs mutex_ held. Clearing completeSent_ lets the file report its end again after a seek.
    start_ = position;
    submitted_ = 0;
    ended_ = completeSent_ = false;
    std::lock_guard mix(mixer::Lock());
    voice_.queued = 0;
    voice_.cursor = 0;
  }

  // Needs mutex_ held. Restart has released the mixer's lock by the time it is taken again here.
  void Disconnect() {
    running_ = false;
    rendered_ = nullptr;
    Restart(0);
    std::lock_guard mix(mixer::Lock());
    voice_.running = false;
  }

  void Feed() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      FeedBlocks();
      // The wait gives up mutex_, which is when other threads get their turn. Run does not wake
      // the thread, so feeding starts up to about 5 ms later.
      wake_.wait_for(lock, std::chrono::milliseconds(5));
    }
  }

  void FeedBlocks() {
    if (!rendered_ || !running_) return;
    uint32_t queued;
    {
      std::lock_guard mix(mixer::Lock());
      // The mixer may finish blocks after this read, and only this thread adds any, so the copy
      // can be too high but not too low. The limit therefore holds.
      queued = voice_.queued;
    }
    for (; !ended_ && queued < kMaxQueued; ++queued) {
      std::vector<int16_t>& block = ring_[next_];
      block.clear();
      // Decoding runs without the mixer's lock, so a slow read does not hold up the mixer. A false
      // result marks the end, but the block may still contain the last samples and is then queued.
      ended_ = !rendered_->decoder.Decode(block, kBlockFrames);
      if (block.empty()) break;
      next_ = (next_ + 1) % kRing;
      // Each frame has two samples: 8192 samples make 4096 frames.
      submitted_ += block.size() / 2;
      std::lock_guard mix(mixer::Lock());
      mixer::QueueBuffer(voice_, reinterpret_cast<const BYTE*>(block.data()), uint32_t(block.size() / 2));
    }
    // `queued` includes the blocks just added, so the end is reported only in a later pass that
    // finds the voice empty. completeSent_ keeps the passes after that from repeating it.
    if (!ended_ || completeSent_ || queued) return;
    completeSent_ = true;
    events_.push_back(EC_COMPLETE);
    // The event is queued before the message goes out, so a window that reacts finds it with
    // GetEvent. PostMessageW does not wait for the window, so holding mutex_ here cannot deadlock
    // with that call.
    if (window_) PostMessageW(window_, message_, 0, instance_);
  }

  std::atomic<ULONG> references_{1};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread feeder_;
  bool quit_ = false;
  std::vector<IBaseFilter*> filters_;
  SourceFilter* rendered_ = nullptr;
  bool running_ = false;
  bool ended_ = false;
  bool completeSent_ = false;
  LONGLONG start_ = 0;
  uint64_t submitted_ = 0;
  mixer::Voice voice_;
  std::vector<int16_t> ring_[kRing];
  uint32_t next_ = 0;
  std::deque<LONG> events_;
  HWND window_ = nullptr;
  UINT message_ = 0;
  LONG_PTR instance_ = 0;
};

}  // namespace

HRESULT CreateFilterGraph(REFIID iid, void** object) {
  // If the interface is refused, the Release below destroys the graph, which also ends its thread.
  auto* graph = new FilterGraph;
  const HRESULT result = graph->QueryInterface(iid, object);
  graph->Release();
  return result;
}

void test::FailFilterEnumeration(bool fail) { enumerationFails = fail; }

void test::CompleteMediaGraphs() {
  // Held throughout, so no graph can leave the set and be destroyed during the loop.
  std::lock_guard lock(graphsMutex);
  for (FilterGraph* graph : graphs) graph->Complete();
}

}  // namespace winapi
