// Media Foundation for video playback: a source resolver that opens files with FFmpeg, their
// presentation and stream descriptors, and a media session that plays a topology of one video
// stream into a sample-grabber sink and one audio stream into an internal mixer voice. The
// session decodes on a thread of its own; times are in 100-ns units.
#pragma once

#include "winapi_com.h"
#include "winapi_types.h"

namespace winapi {

using REFGUID = const GUID&;
using MFTIME = LONGLONG;
using MediaEventType = DWORD;
using VARTYPE = WORD;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I8 = 20;

// Only the 64-bit integer member is offered.
struct PROPVARIANT {
  VARTYPE vt;
  LONGLONG hVal;
};

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

inline constexpr GUID MFMediaType_Video = {0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MFMediaType_Audio = {0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MFVideoFormat_YUY2 = {0x32595559, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

inline constexpr GUID MF_MT_MAJOR_TYPE = {0x48EBA18E, 0xF8C9, 0x4687, {0xBF, 0x11, 0x0A, 0x74, 0xC9, 0xF9, 0x6A, 0x8F}};
inline constexpr GUID MF_MT_SUBTYPE = {0xF7E34C9A, 0x42E8, 0x4714, {0xB7, 0x4B, 0xCB, 0x29, 0xD7, 0x2C, 0x35, 0xE5}};
// Width in the high 32 bits, height in the low.
inline constexpr GUID MF_MT_FRAME_SIZE = {0x1652C33D, 0xD6B2, 0x4012, {0xB8, 0x34, 0x72, 0x03, 0x08, 0x49, 0xA3, 0x7D}};
inline constexpr GUID MF_PD_DURATION = {0x6C990D33, 0xBB8E, 0x477A, {0x85, 0x98, 0x0D, 0x5D, 0x96, 0xFC, 0xD8, 0x8A}};
inline constexpr GUID MF_TOPONODE_SOURCE = {0x835C58EC, 0xE075, 0x4BC7, {0xBC, 0xBA, 0x4D, 0xE0, 0x00, 0xDF, 0x9A, 0xE6}};
inline constexpr GUID MF_TOPONODE_PRESENTATION_DESCRIPTOR = {0x835C58ED, 0xE075, 0x4BC7, {0xBC, 0xBA, 0x4D, 0xE0, 0x00, 0xDF, 0x9A, 0xE6}};
inline constexpr GUID MF_TOPONODE_STREAM_DESCRIPTOR = {0x835C58EF, 0xE075, 0x4BC7, {0xBC, 0xBA, 0x4D, 0xE0, 0x00, 0xDF, 0x9A, 0xE6}};
inline constexpr GUID MF_TOPONODE_STREAMID = {0x14932F9B, 0x9087, 0x4BB4, {0x84, 0x12, 0x51, 0x67, 0x14, 0x5C, 0xBE, 0x04}};
inline constexpr GUID MF_TOPONODE_NOSHUTDOWN_ON_REMOVE = {0x14932F9C, 0x9087, 0x4BB4, {0x84, 0x12, 0x51, 0x67, 0x14, 0x5C, 0xBE, 0x04}};
inline constexpr GUID MR_STREAM_VOLUME_SERVICE = {0xF8B5FA2F, 0x32EF, 0x46F5, {0xB1, 0x72, 0x13, 0x21, 0x21, 0x2F, 0xB2, 0xC4}};

inline constexpr IID IID_IMFMediaSource = {0x279A808D, 0xAEC7, 0x40C8, {0x9C, 0x6B, 0xA6, 0xB4, 0x92, 0xC7, 0x8A, 0x66}};
inline constexpr IID IID_IMFPresentationClock = {0x868CE85C, 0x8EA9, 0x4F55, {0xAB, 0x82, 0xB0, 0x09, 0xA9, 0x10, 0xA8, 0x05}};
inline constexpr IID IID_IMFAudioStreamVolume = {0x76B1BBDB, 0x4EC8, 0x4F36, {0xB1, 0x06, 0x70, 0xA9, 0x31, 0x6D, 0xF5, 0x93}};
inline constexpr IID IID_IMFClockStateSink = {0xF6696E82, 0x74F7, 0x48F3, {0xA0, 0x4B, 0x8A, 0x1A, 0x5F, 0x4B, 0x5E, 0xD6}};
inline constexpr IID IID_IMFSampleGrabberSinkCallback = {0x8C7B80BF, 0xEE42, 0x4B59, {0xB1, 0xDF, 0x55, 0x66, 0x8E, 0x1B, 0xDC, 0xA8}};

inline constexpr DWORD MF_RESOLUTION_MEDIASOURCE = 0x1;
inline constexpr DWORD MF_EVENT_FLAG_NO_WAIT = 0x1;

inline constexpr MediaEventType MESessionTopologyStatus = 111;
inline constexpr MediaEventType MEEndOfPresentation = 211;

inline constexpr HRESULT MF_E_ATTRIBUTENOTFOUND = HRESULT(0xC00D36E6);
inline constexpr HRESULT MF_E_INVALIDREQUEST = HRESULT(0xC00D36B2);
inline constexpr HRESULT MF_E_UNSUPPORTED_BYTESTREAM_TYPE = HRESULT(0xC00D36C4);
inline constexpr HRESULT MF_E_SHUTDOWN = HRESULT(0xC00D3E85);
inline constexpr HRESULT MF_E_NO_EVENTS_AVAILABLE = HRESULT(0xC00D3E80);

enum MF_OBJECT_TYPE { MF_OBJECT_MEDIASOURCE = 0, MF_OBJECT_INVALID = 3 };
enum MF_TOPOLOGY_TYPE { MF_TOPOLOGY_OUTPUT_NODE = 0, MF_TOPOLOGY_SOURCESTREAM_NODE = 1 };

// Keyed values; only the kinds the engine sets and reads.
class IMFAttributes : public IUnknown {
 public:
  virtual HRESULT GetUINT32(REFGUID key, UINT* value) = 0;
  virtual HRESULT GetUINT64(REFGUID key, ULONGLONG* value) = 0;
  virtual HRESULT GetGUID(REFGUID key, GUID* value) = 0;
  virtual HRESULT GetUnknown(REFGUID key, REFIID iid, void** object) = 0;
  virtual HRESULT SetUINT32(REFGUID key, UINT value) = 0;
  virtual HRESULT SetUINT64(REFGUID key, ULONGLONG value) = 0;
  virtual HRESULT SetGUID(REFGUID key, REFGUID value) = 0;
  virtual HRESULT SetUnknown(REFGUID key, IUnknown* object) = 0;

 protected:
  ~IMFAttributes() = default;
};

class IMFMediaType : public IMFAttributes {
 protected:
  ~IMFMediaType() = default;
};

class IMFMediaTypeHandler : public IUnknown {
 public:
  virtual HRESULT GetMajorType(GUID* majorType) = 0;
  // The stream's own type: MF_MT_MAJOR_TYPE, and MF_MT_FRAME_SIZE for video.
  virtual HRESULT GetCurrentMediaType(IMFMediaType** type) = 0;

 protected:
  ~IMFMediaTypeHandler() = default;
};

class IMFStreamDescriptor : public IMFAttributes {
 public:
  virtual HRESULT GetMediaTypeHandler(IMFMediaTypeHandler** handler) = 0;

 protected:
  ~IMFStreamDescriptor() = default;
};

// Every stream starts selected. MF_PD_DURATION holds the file's duration.
class IMFPresentationDescriptor : public IMFAttributes {
 public:
  virtual HRESULT GetStreamDescriptorCount(DWORD* count) = 0;
  virtual HRESULT GetStreamDescriptorByIndex(DWORD index, BOOL* selected, IMFStreamDescriptor** stream) = 0;
  virtual HRESULT SelectStream(DWORD index) = 0;
  virtual HRESULT DeselectStream(DWORD index) = 0;

 protected:
  ~IMFPresentationDescriptor() = default;
};

class IMFMediaSource : public IUnknown {
 public:
  virtual HRESULT CreatePresentationDescriptor(IMFPresentationDescriptor** descriptor) = 0;
  // Closes the file; later calls give MF_E_SHUTDOWN.
  virtual HRESULT Shutdown() = 0;

 protected:
  ~IMFMediaSource() = default;
};

class IMFSourceResolver : public IUnknown {
 public:
  // Opens any file FFmpeg reads, whatever its name; MF_E_UNSUPPORTED_BYTESTREAM_TYPE otherwise.
  virtual HRESULT CreateObjectFromURL(LPCWSTR url, DWORD flags, IUnknown* properties, MF_OBJECT_TYPE* type,
                                      IUnknown** object) = 0;

 protected:
  ~IMFSourceResolver() = default;
};

// A sink not yet made: the sample grabber's or the audio renderer's.
class IMFActivate : public IMFAttributes {
 protected:
  ~IMFActivate() = default;
};

class IMFTopologyNode : public IMFAttributes {
 public:
  // The output node's sink activate.
  virtual HRESULT SetObject(IUnknown* object) = 0;
  virtual HRESULT ConnectOutput(DWORD outputIndex, IMFTopologyNode* downstream, DWORD inputIndex) = 0;

 protected:
  ~IMFTopologyNode() = default;
};

class IMFTopology : public IMFAttributes {
 public:
  virtual HRESULT AddNode(IMFTopologyNode* node) = 0;

 protected:
  ~IMFTopology() = default;
};

class IMFMediaEvent : public IMFAttributes {
 public:
  virtual HRESULT GetType(MediaEventType* type) = 0;
  virtual HRESULT GetStatus(HRESULT* status) = 0;

 protected:
  ~IMFMediaEvent() = default;
};

class IMFClock : public IUnknown {
 protected:
  ~IMFClock() = default;
};

class IMFPresentationClock : public IMFClock {
 public:
  // The presentation time: the start position plus the time played since.
  virtual HRESULT GetTime(MFTIME* time) = 0;

 protected:
  ~IMFPresentationClock() = default;
};

class IMFClockStateSink : public IUnknown {
 public:
  virtual HRESULT OnClockStart(MFTIME systemTime, LONGLONG startOffset) = 0;
  virtual HRESULT OnClockStop(MFTIME systemTime) = 0;
  virtual HRESULT OnClockPause(MFTIME systemTime) = 0;
  virtual HRESULT OnClockRestart(MFTIME systemTime) = 0;
  virtual HRESULT OnClockSetRate(MFTIME systemTime, float rate) = 0;

 protected:
  ~IMFClockStateSink() = default;
};

// Called on the session's decoding thread.
class IMFSampleGrabberSinkCallback : public IMFClockStateSink {
 public:
  virtual HRESULT OnSetPresentationClock(IMFPresentationClock* clock) = 0;
  // A video frame in the sink's type: YUY2, top-down, rows of whole pixel pairs
  // ((width + 1) / 2 × 4 bytes).
  virtual HRESULT OnProcessSample(REFGUID majorType, DWORD flags, LONGLONG time, LONGLONG duration,
                                  const BYTE* buffer, DWORD size) = 0;
  virtual HRESULT OnShutdown() = 0;

 protected:
  ~IMFSampleGrabberSinkCallback() = default;
};

class IMFAudioStreamVolume : public IUnknown {
 public:
  virtual HRESULT GetChannelCount(UINT* count) = 0;
  // 0..1 per channel of the stream, which plays as stereo.
  virtual HRESULT SetChannelVolume(UINT index, float level) = 0;

 protected:
  ~IMFAudioStreamVolume() = default;
};

// Events are queued as the session reaches them and read without waiting: 111 once a
// topology is set (status S_OK, or the failure), 211 when the presentation played to its end.
class IMFMediaSession : public IUnknown {
 public:
  virtual HRESULT GetEvent(DWORD flags, IMFMediaEvent** event) = 0;
  virtual HRESULT SetTopology(DWORD flags, IMFTopology* topology) = 0;
  // VT_EMPTY goes on from the current position; VT_I8 starts at that position.
  virtual HRESULT Start(const GUID* timeFormat, const PROPVARIANT* position) = 0;
  virtual HRESULT Pause() = 0;
  // The next Start without a position begins at 0.
  virtual HRESULT Stop() = 0;
  virtual HRESULT Close() = 0;
  // Ends the decoding thread; no callback runs once it returns.
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT GetClock(IMFClock** clock) = 0;

 protected:
  ~IMFMediaSession() = default;
};

HRESULT MFCreateSourceResolver(IMFSourceResolver** resolver);
HRESULT MFCreateMediaType(IMFMediaType** type);
// The sink accepts only video of subtype MFVideoFormat_YUY2.
HRESULT MFCreateSampleGrabberSinkActivate(IMFMediaType* type, IMFSampleGrabberSinkCallback* callback,
                                          IMFActivate** activate);
HRESULT MFCreateAudioRendererActivate(IMFActivate** activate);
HRESULT MFCreateMediaSession(IMFAttributes* configuration, IMFMediaSession** session);
HRESULT MFCreateTopology(IMFTopology** topology);
HRESULT MFCreateTopologyNode(MF_TOPOLOGY_TYPE type, IMFTopologyNode** node);
// MR_STREAM_VOLUME_SERVICE of a session gives its IMFAudioStreamVolume once a topology with an
// audio renderer is set.
HRESULT MFGetService(IUnknown* object, REFGUID service, REFIID iid, void** result);

}  // namespace winapi
