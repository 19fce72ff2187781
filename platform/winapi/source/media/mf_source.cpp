// Media sources: the resolver opens a file with FFmpeg and describes its streams; the source
// keeps only the path and the description, the session decodes the file itself.
#include "media/mf_objects.h"
#include "kernel/text.h"

namespace winapi {
namespace {

// Keeps its own copy of the stream's description, so it does not depend on the descriptor that
// made it.
class MediaTypeHandler final : public MFCounted<IMFMediaTypeHandler> {
 public:
  explicit MediaTypeHandler(const MediaStreamInfo& info) : info_(info) {}

  HRESULT GetMajorType(GUID* majorType) override {
    if (!majorType) return E_POINTER;
    *majorType = Major();
    return S_OK;
  }

  HRESULT GetCurrentMediaType(IMFMediaType** type) override {
    if (!type) return E_POINTER;
    auto* current = new MFMediaType;
    current->SetGUID(MF_MT_MAJOR_TYPE, Major());
    // The width goes in the high 32 bits and the height in the low: 1920 by 1080 becomes
    // 0x0000078000000438. A video stream of unknown width gets no frame size attribute.
    if (info_.kind == MediaStreamInfo::kVideo && info_.width > 0)
      current->SetUINT64(MF_MT_FRAME_SIZE, ULONGLONG(info_.width) << 32 | ULONGLONG(info_.height));
    *type = current;
    return S_OK;
  }

 private:
  GUID Major() const {
    switch (info_.kind) {
      case MediaStreamInfo::kVideo: return MFMediaType_Video;
      case MediaStreamInfo::kAudio: return MFMediaType_Audio;
      // Streams that are neither video nor audio are still listed, with a null major type.
      default: return GUID_NULL;
    }
  }

  const MediaStreamInfo info_;
};

class SourceResolver final : public MFCounted<IMFSourceResolver> {
 public:
  // Both outputs are reset before the flags and the file are checked, so a failure past the
  // pointer checks leaves a null object and the invalid type.
  HRESULT CreateObjectFromURL(LPCWSTR url, DWORD flags, IUnknown*, MF_OBJECT_TYPE* type, IUnknown** object) override {
    if (!url || !type || !object) return E_POINTER;
    *object = nullptr;
    *type = MF_OBJECT_INVALID;
    if (!(flags & MF_RESOLUTION_MEDIASOURCE)) return E_INVALIDARG;
    std::string path = Utf8FromWide(url);
    MediaFileInfo info;
    // Whatever made the probe fail, the caller gets this one code.
    if (!ProbeMediaFile(path, info)) return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
    *object = static_cast<IMFMediaSource*>(new MFMediaSource(std::move(path), std::move(info)));
    *type = MF_OBJECT_MEDIASOURCE;
    return S_OK;
  }
};

}  // namespace

HRESULT MFStreamDescriptor::GetMediaTypeHandler(IMFMediaTypeHandler** handler) {
  if (!handler) return E_POINTER;
  *handler = new MediaTypeHandler(info);
  return S_OK;
}

// All streams begin selected. A descriptor's index is its position in the probed list, and the
// session passes that same number to the decoder, so the order must be kept.
MFPresentationDescriptor::MFPresentationDescriptor(const MediaFileInfo& info) : selected_(info.streams.size(), true) {
  SetUINT64(MF_PD_DURATION, ULONGLONG(info.duration));
  for (DWORD i = 0; i < info.streams.size(); ++i) streams_.push_back(new MFStreamDescriptor(i, info.streams[i]));
}

MFPresentationDescriptor::~MFPresentationDescriptor() {
  for (MFStreamDescriptor* stream : streams_) stream->Release();
}

HRESULT MFPresentationDescriptor::GetStreamDescriptorCount(DWORD* count) {
  if (!count) return E_POINTER;
  *count = DWORD(streams_.size());
  return S_OK;
}

HRESULT MFPresentationDescriptor::GetStreamDescriptorByIndex(DWORD index, BOOL* selected, IMFStreamDescriptor** stream) {
  if (!selected || !stream) return E_POINTER;
  if (index >= streams_.size()) return E_INVALIDARG;
  *selected = selected_[index] ? TRUE : FALSE;
  // The caller receives its own reference and must release it; the list keeps the one it was
  // created with.
  streams_[index]->AddRef();
  *stream = streams_[index];
  return S_OK;
}

// The session consults this choice while it reads a topology, so a change made after SetTopology
// does not affect playback.
HRESULT MFPresentationDescriptor::Select(DWORD index, bool on) {
  if (index >= selected_.size()) return E_INVALIDARG;
  selected_[index] = on;
  return S_OK;
}

HRESULT MFMediaSource::CreatePresentationDescriptor(IMFPresentationDescriptor** descriptor) {
  if (!descriptor) return E_POINTER;
  *descriptor = nullptr;
  if (shutDown_) return MF_E_SHUTDOWN;
  *descriptor = new MFPresentationDescriptor(info_);
  return S_OK;
}

// Stops the handing out of new descriptors. The path and description stay in place for objects
// that still refer to the source.
HRESULT MFMediaSource::Shutdown() {
  shutDown_ = true;
  return S_OK;
}

HRESULT MFCreateSourceResolver(IMFSourceResolver** resolver) {
  if (!resolver) return E_POINTER;
  *resolver = new SourceResolver;
  return S_OK;
}

HRESULT MFCreateMediaType(IMFMediaType** type) {
  if (!type) return E_POINTER;
  *type = new MFMediaType;
  return S_OK;
}

}  // namespace winapi
