// Video playback through Media Foundation: a probe at loading, a media session from the first
// play until deletion, frames copied on the session's thread and converted and uploaded on the
// main thread once per frame.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "images/cimage.h"
#include "sprites/csprite.h"
#include "frame/enginestartup.h"
#include "files/filepaths.h"
#include "frame/frametiming.h"
#include "core/registries.h"
#include "video/videoframes.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

// Holds at most one loaded video in the global video state. LoadVideo finds the file and reads its
// length and frame size; the first play builds the session, the image and the frame buffers, and
// later plays reuse them. The session's thread hands frames to SampleGrabberCB, which copies them
// to rawFrame under frameLock; UpdateVideo reads the session's events, converts the newest copy
// and puts it into the image. Seeks made while nothing plays wait in pendingPosition for the next
// StartSession. DeleteVideo must shut the session down before it frees the buffers.
constexpr double kHundredNanosecondsPerSecond = 10'000'000.0;
constexpr DWORD kTopologyPollMs = 100;
constexpr double kTopologyTimeout = 4.0;

class SampleGrabberCB;

// The session's thread touches only rawFrame, rawFrameSize and newFrame; the rest is used on the
// main thread without a lock.
struct VideoState {
  ZYRString path;  // empty: no video
  int32_t width = -1;
  int32_t height = -1;
  float duration = 0;
  // Seconds at which the next StartSession begins; a negative value means go on from where the
  // session is.
  float pendingPosition = -1;
  float volume = 100;
  float x = 0, y = 0, screenWidth = 100, screenHeight = 100;
  // Set by a play and cleared by a stop, so a paused video is started but not playing.
  int32_t started = 0;
  uint8_t playing = 0;
  uint32_t playImageID = 0;
  cImage* image = nullptr;
  cSprite* sprite = nullptr;
  uint8_t* rawFrame = nullptr;  // guarded by the frame lock, with its size and newFrame
  uint32_t rawFrameSize = 0;
  uint8_t* rgba = nullptr;
  int32_t newFrame = 0;

  IMFMediaSource* source = nullptr;
  IMFMediaSession* session = nullptr;
  SampleGrabberCB* grabber = nullptr;
  IMFPresentationClock* clock = nullptr;
  IMFAudioStreamVolume* streamVolume = nullptr;
} video;

// Built with the program's globals, so the section is ready before a session can deliver a frame.
struct FrameLock {
  FrameLock() { InitializeCriticalSectionAndSpinCount(&section, 4000); }
  ~FrameLock() { DeleteCriticalSection(&section); }
  CRITICAL_SECTION section;
} frameLock;

// Nulls the pointer as well, so a second clean-up of the same field does nothing.
template <class T>
void SafeRelease(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// The media session's frame callback; only OnProcessSample does anything.
class SampleGrabberCB final : public IMFSampleGrabberSinkCallback {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IMFSampleGrabberSinkCallback) &&
        !IsEqualGUID(iid, IID_IMFClockStateSink))
      return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IMFSampleGrabberSinkCallback*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The count is kept in a local because the object may be gone after the delete.
    const ULONG left = --references_;
    if (!left) delete this;
    return left;
  }
  HRESULT OnClockStart(MFTIME, LONGLONG) override { return S_OK; }
  HRESULT OnClockStop(MFTIME) override { return S_OK; }
  HRESULT OnClockPause(MFTIME) override { return S_OK; }
  HRESULT OnClockRestart(MFTIME) override { return S_OK; }
  HRESULT OnClockSetRate(MFTIME, float) override { return S_OK; }
  HRESULT OnSetPresentationClock(IMFPresentationClock*) override { return S_OK; }
  HRESULT OnShutdown() override { return S_OK; }

  // Runs on the session's thread and keeps only the newest frame: one not yet converted is
  // overwritten. YUY2 has 2 bytes per pixel and the buffer 4, so a 1920 x 1080 frame copies
  // 4,147,200 bytes into 8,294,400; the minimum bounds larger samples. Frames are dropped while
  // there is no buffer.
  HRESULT OnProcessSample(REFGUID, DWORD, LONGLONG, LONGLONG, const BYTE* buffer, DWORD size) override {
    if (!size) return S_OK;
    EnterCriticalSection(&frameLock.section);
    if (video.rawFrame) {
      std::memcpy(video.rawFrame, buffer, std::min<size_t>(size, video.rawFrameSize));
      video.newFrame = 1;
    }
    LeaveCriticalSection(&frameLock.section);
    return S_OK;
  }

 private:
  ~SampleGrabberCB() = default;
  // The first reference is the creator's, held in video.grabber until a clean-up releases it.
  std::atomic<ULONG> references_{1};
};

std::vector<WCHAR> Wide(const char* text) {
  // UTF-16 units never outnumber UTF-8 bytes; the extra one takes the terminator, which the length
  // of -1 includes.
  std::vector<WCHAR> wide(std::strlen(text) + 1);
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), int(wide.size()));
  return wide;
}

// Reports the failure's message when the call failed.
bool Failed(HRESULT result, const char* message) {
  if (SUCCEEDED(result)) return false;
  Error(message);
  return true;
}

// The caller owns the source returned and has to shut it down before releasing it; null means that
// the failure has been reported.
IMFMediaSource* OpenSource(const char* createFailure) {
  IMFSourceResolver* resolver = nullptr;
  if (Failed(MFCreateSourceResolver(&resolver), "Failed to create source resolver")) return nullptr;
  MF_OBJECT_TYPE type;
  IUnknown* object = nullptr;
  const HRESULT created = resolver->CreateObjectFromURL(Wide(video.path.GetStr()).data(), MF_RESOLUTION_MEDIASOURCE,
                                                        nullptr, &type, &object);
  resolver->Release();
  if (Failed(created, createFailure)) return nullptr;
  IMFMediaSource* source = nullptr;
  const HRESULT queried = object->QueryInterface(IID_IMFMediaSource, reinterpret_cast<void**>(&source));
  object->Release();
  if (Failed(queried, "Failed to query source interface")) return nullptr;
  return source;
}

// The destructor releases what ReadStream obtained, so the loops over streams can leave a round
// early.
struct Stream {
  IMFStreamDescriptor* descriptor = nullptr;
  IMFMediaTypeHandler* handler = nullptr;
  BOOL selected = FALSE;
  GUID major = GUID_NULL;
  ~Stream() {
    SafeRelease(handler);
    SafeRelease(descriptor);
  }
};

bool ReadStream(IMFPresentationDescriptor* presentation, DWORD index, Stream& stream) {
  return !Failed(presentation->GetStreamDescriptorByIndex(index, &stream.selected, &stream.descriptor),
                 "Failed to get stream descriptor by index") &&
         !Failed(stream.descriptor->GetMediaTypeHandler(&stream.handler), "Failed to get media type handler") &&
         !Failed(stream.handler->GetMajorType(&stream.major), "Failed to get media major type");
}

// Duration and frame size of the loaded path; false after the failure's report.
bool Probe() {
  // This source serves the probe alone and is shut down at the end; the session opens another at
  // the first play.
  IMFMediaSource* source = OpenSource("Failed to create object from URL");
  if (!source) return false;
  IMFPresentationDescriptor* presentation = nullptr;
  DWORD count = 0;
  ULONGLONG duration = 0;
  bool ok = !Failed(source->CreatePresentationDescriptor(&presentation), "Failed to create presentation description") &&
            !Failed(presentation->GetStreamDescriptorCount(&count), "Failed to get stream description count") &&
            !Failed(presentation->GetUINT64(MF_PD_DURATION, &duration), "Failed to get video duration");
  if (ok) video.duration = float(double(duration) / kHundredNanosecondsPerSecond);
  bool sized = false;
  for (DWORD i = 0; ok && !sized && i < count; ++i) {
    Stream stream;
    ok = ReadStream(presentation, i, stream);
    if (!ok || !stream.selected || !IsEqualGUID(stream.major, MFMediaType_Video)) continue;
    IMFMediaType* type = nullptr;
    ok = !Failed(stream.handler->GetCurrentMediaType(&type), "Failed to get media type");
    if (!ok) break;
    ULONGLONG size = 0;
    // An unknown size becomes 0 x 0, which PrepareImage treats like a file without video.
    if (FAILED(type->GetUINT64(MF_MT_FRAME_SIZE, &size))) size = 0;
    // Both sizes share 64 bits, with the width in the upper half: 0x0000078000000438 is 1920 x
    // 1080.
    video.width = int32_t(size >> 32);
    video.height = int32_t(size & 0xFFFFFFFF);
    type->Release();
    sized = true;
  }
  // Reported, yet the load still succeeds: width and height stay -1 and no image is made.
  if (ok && !sized) Error("Failed to get video width and height");
  SafeRelease(presentation);
  source->Shutdown();
  source->Release();
  return ok;
}

// A source-stream node for the stream, connected to an output node holding the sink.
bool AddBranch(IMFTopology* topology, IMFPresentationDescriptor* presentation, IMFStreamDescriptor* stream,
               IMFActivate* sink, bool audio) {
  // The audio flag only picks the messages. The topology holds its own references to added nodes,
  // so the local ones are released on success and failure alike.
  IMFTopologyNode* source = nullptr;
  IMFTopologyNode* output = nullptr;
  const bool ok =
      !Failed(MFCreateTopologyNode(MF_TOPOLOGY_SOURCESTREAM_NODE, &source),
              audio ? "Failed to create audio source node" : "Failed to create source node") &&
      !Failed(source->SetUnknown(MF_TOPONODE_SOURCE, video.source),
              audio ? "Failed to set audio node source" : "Failed to set node source") &&
      !Failed(source->SetUnknown(MF_TOPONODE_PRESENTATION_DESCRIPTOR, presentation),
              audio ? "Failed to set audio node presentation descriptor" : "Failed to set node presentation descriptor") &&
      !Failed(source->SetUnknown(MF_TOPONODE_STREAM_DESCRIPTOR, stream),
              audio ? "Failed to set audio node stream descriptor" : "Failed to set node stream descriptor") &&
      !Failed(topology->AddNode(source), audio ? "Failed to add audio topology node" : "Failed to add topology node") &&
      !Failed(MFCreateTopologyNode(MF_TOPOLOGY_OUTPUT_NODE, &output),
              audio ? "Failed to create audio output node" : "Failed to create output node") &&
      !Failed(output->SetObject(sink), audio ? "Failed to set audio node sink" : "Failed to set node sink") &&
      !Failed(output->SetUINT32(MF_TOPONODE_STREAMID, 0),
              audio ? "Failed to set audio node2 stream ID" : "Failed to set node2 stream ID") &&
      !Failed(output->SetUINT32(MF_TOPONODE_NOSHUTDOWN_ON_REMOVE, 0),
              audio ? "Failed to set audio node shutdown mode" : "Failed to set node shutdown mode") &&
      !Failed(topology->AddNode(output), audio ? "Failed to add audio output node" : "Failed to add output node") &&
      !Failed(source->ConnectOutput(0, output, 0), audio ? "Failed to connect audio nodes" : "Failed to connect nodes");
  SafeRelease(output);
  SafeRelease(source);
  return ok;
}

// The first selected video stream into the sample grabber, the first selected audio stream into
// the audio renderer; every other stream is deselected.
bool BuildTopology(IMFTopology* topology, IMFActivate* grabberSink) {
  IMFPresentationDescriptor* presentation = nullptr;
  DWORD count = 0;
  bool ok = !Failed(video.source->CreatePresentationDescriptor(&presentation), "Failed to create presentation description") &&
            !Failed(presentation->GetStreamDescriptorCount(&count), "Failed to get stream description count");
  bool haveVideo = false, haveAudio = false;
  for (DWORD i = 0; ok && i < count; ++i) {
    Stream stream;
    ok = ReadStream(presentation, i, stream);
    if (!ok) break;
    // Each stream left selected gets a branch; a second video or audio stream falls through to
    // DeselectStream.
    if (stream.selected && !haveVideo && IsEqualGUID(stream.major, MFMediaType_Video)) {
      haveVideo = true;
      ok = AddBranch(topology, presentation, stream.descriptor, grabberSink, false);
    } else if (stream.selected && !haveAudio && IsEqualGUID(stream.major, MFMediaType_Audio)) {
      haveAudio = true;
      IMFActivate* renderer = nullptr;
      ok = !Failed(MFCreateAudioRendererActivate(&renderer), "Failed to create output node") &&
           AddBranch(topology, presentation, stream.descriptor, renderer, true);
      SafeRelease(renderer);
    } else {
      ok = !Failed(presentation->DeselectStream(i), "Failed to deselect stream");
    }
  }
  SafeRelease(presentation);
  return ok;
}

// Polls the session's events until the topology is ready, for at most 4 seconds.
bool AwaitTopology() {
  const double start = PlatformGetRawTime();
  for (;;) {
    IMFMediaEvent* event = nullptr;
    const HRESULT got = video.session->GetEvent(MF_EVENT_FLAG_NO_WAIT, &event);
    if (SUCCEEDED(got)) {
      MediaEventType type = 0;
      event->GetType(&type);
      event->Release();
      if (type == MESessionTopologyStatus) return true;
      // Other events are dropped and the next is read without a wait; the time limit is tested
      // only when the queue is empty.
      continue;
    }
    if (got != MF_E_NO_EVENTS_AVAILABLE) {
      Error("Failed to check video session topology");
      return false;
    }
    if (PlatformGetRawTime() - start > kTopologyTimeout) {
      Error("Failed to load video, format may not be supported");
      return false;
    }
    Sleep(kTopologyPollMs);
  }
}

// Tests both pointers, so it also clears a set-up that failed halfway.
void ShutDownSession() {
  if (video.source) video.source->Shutdown();
  SafeRelease(video.source);
  if (video.session) video.session->Shutdown();
  SafeRelease(video.session);
}

// Steps 1 to 3 of the set-up: the session with its topology; on failure all is released.
bool CreateSession() {
  IMFMediaType* type = nullptr;
  IMFActivate* sink = nullptr;
  IMFTopology* topology = nullptr;
  bool ok = !Failed(MFCreateMediaType(&type), "Failed to create media type") &&
            !Failed(type->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video), "Failed to set media major type") &&
            !Failed(type->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_YUY2), "Failed to set media minor type");
  if (ok) {
    video.grabber = new SampleGrabberCB;
    // Each step needs the ones before it. AwaitTopology comes last because SetTopology returns
    // before the session has resolved the topology.
    ok = !Failed(MFCreateSampleGrabberSinkActivate(type, video.grabber, &sink), "Failed to create sample grabber 2") &&
         !Failed(MFCreateMediaSession(nullptr, &video.session), "Failed to create media session") &&
         (video.source = OpenSource("Failed to create load video from file")) != nullptr &&
         !Failed(MFCreateTopology(&topology), "Failed to create topology") && BuildTopology(topology, sink) &&
         !Failed(video.session->SetTopology(0, topology), "Failed to set session topology") && AwaitTopology();
  }
  SafeRelease(topology);
  SafeRelease(sink);
  SafeRelease(type);
  // This leaves video.session null again, so the next play tries the whole set-up afresh.
  if (!ok) {
    SafeRelease(video.grabber);
    ShutDownSession();
  }
  return ok;
}

void ApplyVolume() {
  // Before the first play there is nothing to set; that play calls this again with the stored
  // volume. Channels take 0 to 1, so 40 becomes 0.4.
  if (!video.streamVolume) return;
  UINT channels = 0;
  video.streamVolume->GetChannelCount(&channels);
  for (UINT i = 0; i < channels; ++i) video.streamVolume->SetChannelVolume(i, video.volume / 100.0f);
}

// The image that receives the frames; false when another image holds the ID.
bool PrepareImage(uint32_t imageID) {
  // A different image under the ID refuses the play. Once the video has an image it keeps that
  // image's ID: asking for a free one only warns and plays on in the old image.
  cImage* registered = imageRegistry.GetItem(imageID);
  if (registered && registered != video.image) {
    Error("Failed to play video to image, image already exists");
    return false;
  }
  if (video.image) {
    if (video.image->GetID() != imageID)
      Warning("Cannot change video image ID during playback, call DeleteVideo first then PlayVideoToImage with the new ID");
    return true;
  }
  // A file without a video stream plays its sound only.
  if (video.width <= 0 || video.height <= 0) return true;
  video.image = new cImage;
  video.image->CreateBlankImage(uint32_t(video.width), uint32_t(video.height), 0, false);
  video.image->SetID(imageID);
  imageRegistry.AddItem(video.image, imageID);
  return true;
}

void AllocateFrames() {
  // The buffers outlive an image that is deleted and made again, as the frame size stays the same.
  if (video.rgba || !video.image) return;
  const uint32_t size = uint32_t(video.width) * uint32_t(video.height) * 4;
  video.rgba = static_cast<uint8_t*>(std::malloc(size));
  EnterCriticalSection(&frameLock.section);
  video.rawFrame = static_cast<uint8_t*>(std::malloc(size));
  video.rawFrameSize = size;
  LeaveCriticalSection(&frameLock.section);
}

void StartSession() {
  // VT_EMPTY starts from the current position, which is how a paused video goes on.
  PROPVARIANT position{VT_EMPTY, 0};
  if (video.pendingPosition >= 0) {
    // A position set before the first play was stored unchecked; past the end it becomes the
    // beginning. 12.5 seconds reaches the session as 125,000,000.
    const float start = video.pendingPosition > video.duration ? 0.0f : video.pendingPosition;
    position = {VT_I8, LONGLONG(double(start) * kHundredNanosecondsPerSecond)};
  }
  video.pendingPosition = -1;
  if (Failed(video.session->Start(&GUID_NULL, &position), "Failed to start session")) return;
  video.playing = 1;
}

void FreeFrames() {
  EnterCriticalSection(&frameLock.section);
  std::free(video.rawFrame);
  video.rawFrame = nullptr;
  video.rawFrameSize = 0;
  video.newFrame = 0;
  LeaveCriticalSection(&frameLock.section);
  std::free(video.rgba);
  video.rgba = nullptr;
}

// Leaves the session, image, sprite and buffers alone; DeleteVideo frees those.
void ResetState() {
  video.playImageID = 0;
  video.path.SetStr("");
  video.duration = 0;
  video.pendingPosition = -1;
  video.volume = 100;
  video.width = video.height = -1;
  video.started = 0;
  video.playing = 0;
}

void AppendEscaped(ZYRString& out, const char* text) {
  static const char kHex[] = "0123456789ABCDEF";
  // Bytes are read unsigned: isalnum must not get a negative value, and the shift has to give an
  // index from 0 to 15. A space, 0x20, becomes %20, and é, two bytes in UTF-8, becomes %C3%A9.
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    if (std::isalnum(*c) || *c == '-' || *c == '_' || *c == '.' || *c == '~') {
      out.AppendByte(char(*c));
      continue;
    }
    out.AppendByte('%');
    out.AppendByte(kHex[*c >> 4]);
    out.AppendByte(kHex[*c & 15]);
  }
}

}  // namespace

int LoadVideo(const char* file) {
  // DeleteVideo also resets the state, so it has to run before the new path is stored.
  if (video.session) DeleteVideo();
  ResetState();
  video.path.SetStr(file ? file : "");
  if (!file || !*file || !GetRealPath(video.path)) {
    video.path.SetStr("");
    Error("Failed to load video file - file not found");
    return 0;
  }
  video.x = video.y = 0;
  // Until SetVideoDimensions is called the video fills the virtual screen.
  video.screenWidth = float(GetVirtualWidth());
  video.screenHeight = float(GetVirtualHeight());
  if (!Probe()) {
    ResetState();
    return 0;
  }
  video.pendingPosition = -1;
  return 1;
}

void PlayVideoToImage(uint32_t imageID) {
  if (!video.path.GetNumBytes()) return;
  video.started = 1;
  if (!video.session) {
    if (!CreateSession()) return;
    // Asked for only after CreateSession has seen the topology's status event. Without the service
    // the video still plays, but its volume cannot be set.
    if (FAILED(MFGetService(video.session, MR_STREAM_VOLUME_SERVICE, IID_IMFAudioStreamVolume,
                            reinterpret_cast<void**>(&video.streamVolume)))) {
      video.streamVolume = nullptr;
      Warning("Failed to get video volume interface");
    }
    if (!PrepareImage(imageID)) return;
    AllocateFrames();
    ApplyVolume();
    IMFClock* clock = nullptr;
    if (SUCCEEDED(video.session->GetClock(&clock))) {
      clock->QueryInterface(IID_IMFPresentationClock, reinterpret_cast<void**>(&video.clock));
      clock->Release();
    }
  } else if (!PrepareImage(imageID)) {
    return;
  } else {
    AllocateFrames();
  }
  StartSession();
}

void PlayVideo() {
  if (!video.path.GetNumBytes()) return;
  // The ID is picked once per loaded video, so later plays ask for the same one; ResetState clears
  // it.
  if (!video.playImageID) video.playImageID = imageRegistry.GetFreeID(cIdRegistry<cImage>::kMaxID);
  PlayVideoToImage(video.playImageID);
  if (video.sprite) {
    // The image may have been deleted and made again since the sprite got it.
    if (video.sprite->GetImage() != video.image) video.sprite->SetImage(video.image, false);
    video.sprite->SetVisible(true);
  } else if (cImage* image = imageRegistry.GetItem(video.playImageID)) {
    // Owned here and deleted by DeleteVideo; a video with sound only has no image and gets no
    // sprite.
    video.sprite = new cSprite(image);
    video.sprite->FixToScreen(true);
  }
}

// The session keeps its position, from which the next StartSession goes on unless a seek was
// stored meanwhile.
void PauseVideo() {
  if (!video.session) return;
  video.session->Pause();
  video.playing = 0;
}

void ResumeVideo() {
  // After StopVideo started is 0 and nothing resumes. Passing the image's own ID keeps
  // PrepareImage from warning of a change.
  if (video.started && video.image) PlayVideoToImage(video.image->GetID());
}

void StopVideo() {
  if (video.sprite) video.sprite->SetVisible(false);
  if (!video.session) return;
  video.session->Stop();
  video.playing = 0;
  // The session is kept, and the next play starts it from the beginning.
  video.pendingPosition = 0;
  video.started = 0;
}

void DeleteVideo() {
  StopVideo();
  SafeRelease(video.clock);
  SafeRelease(video.grabber);
  ShutDownSession();
  SafeRelease(video.streamVolume);
  // The sprite shows video.image, so it goes before the image does.
  delete video.sprite;
  video.sprite = nullptr;
  ResetState();
  // The session is shut down: no callback writes into the buffers any more.
  FreeFrames();
  if (video.image) {
    imageRegistry.RemoveItem(video.image->GetID());
    delete video.image;
    video.image = nullptr;
  }
}

// The next play makes the image again; the screen sprite is told by the image itself.
void ImageDeletedForVideo(cImage* image) {
  // Only the pointer is dropped, as the image is deleted elsewhere; UpdateVideo uploads nothing
  // until a play makes another.
  if (image == video.image) video.image = nullptr;
}

float GetVideoDuration() { return video.duration; }
float GetVideoWidth() { return float(video.width); }
float GetVideoHeight() { return float(video.height); }
int GetVideoPlaying() { return video.session ? video.playing : 0; }

float GetVideoPosition() {
  if (!video.session || !video.clock) return 0;
  MFTIME time = 0;
  video.clock->GetTime(&time);
  return float(double(time) / kHundredNanosecondsPerSecond);
}

void SetVideoDimensions(float x, float y, float width, float height) {
  if (!PlatformGetWindowHandle()) return;
  video.x = x;
  video.y = y;
  video.screenWidth = width;
  video.screenHeight = height;
}

// Before the first play the value waits for StartSession, which checks it. While paused or stopped
// it waits too, with the end or beyond counting as 0. During playback it seeks at once, and the
// end or beyond stops the video. With 60 seconds of video, 70 makes a paused one start from 0 at
// its next play and stops a playing one.
void SetVideoPosition(float seconds) {
  if (!video.session) {
    video.pendingPosition = seconds;
  } else if (!video.playing) {
    video.pendingPosition = seconds >= video.duration ? 0 : seconds;
  } else if (seconds >= video.duration) {
    StopVideo();
  } else {
    video.pendingPosition = -1;
    const PROPVARIANT position{VT_I8, LONGLONG(double(std::max(seconds, 0.0f)) * kHundredNanosecondsPerSecond)};
    // Start on a session that is already running moves it to the given position.
    Failed(video.session->Start(&GUID_NULL, &position), "Failed to set video position");
  }
}

void SetVideoVolume(float volume) {
  video.volume = std::clamp(volume, 0.0f, 100.0f);
  ApplyVolume();
}

// The media session's events, read without waiting: the end of the presentation stops the video.
void HandleVideoEvents() {
  IMFMediaEvent* event = nullptr;
  // StopVideo keeps the session, so events queued behind the end are still read.
  while (video.session && SUCCEEDED(video.session->GetEvent(MF_EVENT_FLAG_NO_WAIT, &event))) {
    MediaEventType type = 0;
    event->GetType(&type);
    event->Release();
    if (type == MEEndOfPresentation) StopVideo();
  }
}

void UpdateVideo() {
  if (video.sprite) {
    video.sprite->SetPosition(video.x, video.y);
    video.sprite->SetSize(video.screenWidth, video.screenHeight);
    video.sprite->Draw();
  }
  // Comes before the test below, since the end of the video clears started and no further frame is
  // then converted.
  HandleVideoEvents();
  if (!video.started || !video.grabber || !video.rgba || !video.image) return;
  // The conversion reads rawFrame and so needs the lock. The upload uses only rgba, which the
  // session's thread never touches, and stays outside so that thread waits less.
  EnterCriticalSection(&frameLock.section);
  const bool converted = video.rawFrame && video.newFrame;
  if (converted) {
    ConvertYUY2ToRGBA(video.rawFrame, uint32_t(video.width), uint32_t(video.height), video.rgba);
    video.newFrame = 0;
  }
  LeaveCriticalSection(&frameLock.section);
  if (converted) video.image->LoadFromData(uint32_t(video.width), uint32_t(video.height), video.rgba, 0);
}

void PlayYoutubeVideo(const char*, const char* videoID, float startSeconds) {
  constexpr char kVideoSiteHost[] = "www.youtube.com";
  ZYRString address("https://");
  address.Append(kVideoSiteHost);
  address.Append("/watch?v=");
  // Escaping keeps the ID a single parameter: a&b goes in as a%26b.
  AppendEscaped(address, videoID ? videoID : "");
  address.Append("&t=");
  // Truncated to whole seconds; anything not a sensible time starts at the beginning.
  address.AppendInt(startSeconds >= 0 && startSeconds < 1e9f ? int(startSeconds) : 0);
  ShellExecuteW(nullptr, L"open", Wide(address.GetStr()).data(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace zyr
