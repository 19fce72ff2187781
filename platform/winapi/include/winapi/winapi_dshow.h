// DirectShow for music files: a filter graph whose source filter decodes a file with FFmpeg and
// whose renderer is an internal voice of the audio mixer. Times are in 100-ns units.
// And for the video-capture device: the device enumerator lists the capture-capable V4L2
// devices; a filter graph asked for IFilterGraph2 is a capture graph that joins a camera, a
// sample grabber and a null renderer or the video window.
#pragma once

#include "winapi_com.h"
#include "winapi_types.h"
#include "winapi_user.h"

namespace winapi {

using REFERENCE_TIME = LONGLONG;
using LONG_PTR = intptr_t;
using OAHWND = LONG_PTR;

inline constexpr CLSID CLSID_FilterGraph = {0xE436EBB3, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IGraphBuilder = {0x56A868A9, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaControl = {0x56A868B1, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaSeeking = {0x36B73880, 0xC2C8, 0x11CF, {0x8B, 0x46, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x60}};
inline constexpr IID IID_IMediaEventEx = {0x56A868C0, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IBasicAudio = {0x56A868B3, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

inline constexpr HRESULT VFW_E_NOT_FOUND = HRESULT(0x80040216);
inline constexpr HRESULT VFW_E_CANNOT_RENDER = HRESULT(0x80040218);
inline constexpr HRESULT VFW_E_UNKNOWN_FILE_TYPE = HRESULT(0x80040240);

inline constexpr LONG EC_COMPLETE = 1;
inline constexpr DWORD AM_SEEKING_NoPositioning = 0;
inline constexpr DWORD AM_SEEKING_AbsolutePositioning = 1;

class IBaseFilter;

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

struct PIN_INFO {
  IBaseFilter* pFilter;  // with a reference the caller releases
  PIN_DIRECTION dir;
  WCHAR achName[128];
};

class IPin : public IUnknown {
 public:
  virtual HRESULT QueryPinInfo(PIN_INFO* info) = 0;
  // VFW_E_NOT_CONNECTED while the pin is not connected.
  virtual HRESULT ConnectedTo(IPin** pin) = 0;

 protected:
  ~IPin() = default;
};

class IEnumPins : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) = 0;

 protected:
  ~IEnumPins() = default;
};

class IBaseFilter : public IUnknown {
 public:
  // The music source filter has one pin, "Output".
  virtual HRESULT FindPin(LPCWSTR id, IPin** pin) = 0;
  virtual HRESULT EnumPins(IEnumPins** pins) = 0;

 protected:
  ~IBaseFilter() = default;
};

class IEnumFilters : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, IBaseFilter** filters, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;

 protected:
  ~IEnumFilters() = default;
};

class IGraphBuilder : public IUnknown {
 public:
  virtual HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) = 0;
  virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
  virtual HRESULT EnumFilters(IEnumFilters** filters) = 0;
  // VFW_E_NOT_FOUND for a missing file, VFW_E_UNKNOWN_FILE_TYPE for one FFmpeg cannot read.
  virtual HRESULT AddSourceFilter(LPCWSTR file, LPCWSTR name, IBaseFilter** filter) = 0;
  // Connects the source's pin to the audio renderer; VFW_E_CANNOT_RENDER without an audio stream.
  virtual HRESULT Render(IPin* pin) = 0;

 protected:
  ~IGraphBuilder() = default;
};

class IMediaControl : public IUnknown {
 public:
  virtual HRESULT Run() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT StopWhenReady() = 0;

 protected:
  ~IMediaControl() = default;
};

class IMediaSeeking : public IUnknown {
 public:
  virtual HRESULT GetDuration(LONGLONG* duration) = 0;
  virtual HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) = 0;
  virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) = 0;

 protected:
  ~IMediaSeeking() = default;
};

class IMediaEventEx : public IUnknown {
 public:
  // E_ABORT when no event is waiting (only a timeout of 0 is supported).
  virtual HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeout) = 0;
  virtual HRESULT FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) = 0;
  // Each event posts message (wParam 0, lParam instance) to the window.
  virtual HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) = 0;

 protected:
  ~IMediaEventEx() = default;
};

class IBasicAudio : public IUnknown {
 public:
  // Hundredths of a decibel, -10000 (silence) .. 0: the level is 10^(volume / 2000).
  virtual HRESULT put_Volume(LONG volume) = 0;

 protected:
  ~IBasicAudio() = default;
};

// Video capture.

inline constexpr CLSID CLSID_SystemDeviceEnum = {0x62BE5D10, 0x60EB, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
inline constexpr CLSID CLSID_VideoInputDeviceCategory = {0x860BB310, 0x5D01, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
inline constexpr CLSID CLSID_SampleGrabber = {0xC1F400A0, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
inline constexpr CLSID CLSID_NullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
inline constexpr CLSID CLSID_CaptureGraphBuilder2 = {0xBF87B6E1, 0x8C27, 0x11D0, {0xB3, 0xF0, 0x00, 0xAA, 0x00, 0x37, 0x61, 0xC5}};
inline constexpr IID IID_ICreateDevEnum = {0x29840822, 0x5B84, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
inline constexpr IID IID_IBaseFilter = {0x56A86895, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IFilterGraph2 = {0x36B73882, 0xC2C8, 0x11CF, {0x8B, 0x46, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x60}};
inline constexpr IID IID_ISampleGrabber = {0x6B652FFF, 0x11FE, 0x4FCE, {0x92, 0xAD, 0x02, 0x66, 0xB5, 0xD7, 0xC7, 0x8F}};
inline constexpr IID IID_ICaptureGraphBuilder2 = {0x93E5A4E0, 0x2D50, 0x11D2, {0xAB, 0xFA, 0x00, 0xA0, 0xC9, 0xC6, 0xE3, 0x8D}};
inline constexpr IID IID_IVideoWindow = {0x56A868B4, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr GUID MEDIATYPE_Video = {0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MEDIASUBTYPE_RGB24 = {0xE436EB7D, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr GUID FORMAT_VideoInfo = {0x05589F80, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};

inline constexpr HRESULT VFW_E_NOT_CONNECTED = HRESULT(0x80040209);
inline constexpr HRESULT VFW_E_ALREADY_CONNECTED = HRESULT(0x80040204);
inline constexpr HRESULT VFW_E_NO_ACCEPTABLE_TYPES = HRESULT(0x80040207);
inline constexpr HRESULT VFW_E_WRONG_STATE = HRESULT(0x80040227);
inline constexpr LONG OATRUE = -1;
inline constexpr LONG OAFALSE = 0;

struct AM_MEDIA_TYPE {
  GUID majortype;
  GUID subtype;
  BOOL bFixedSizeSamples;
  BOOL bTemporalCompression;
  ULONG lSampleSize;
  GUID formattype;
  IUnknown* pUnk;
  ULONG cbFormat;
  BYTE* pbFormat;  // from CoTaskMemAlloc: the receiver frees it with CoTaskMemFree
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct VIDEOINFOHEADER {
  RECT rcSource;
  RECT rcTarget;
  DWORD dwBitRate;
  DWORD dwBitErrorRate;
  REFERENCE_TIME AvgTimePerFrame;
  BITMAPINFOHEADER bmiHeader;
};
static_assert(sizeof(VIDEOINFOHEADER) == 88);

class IBindCtx : public IUnknown {
 protected:
  ~IBindCtx() = default;
};
HRESULT CreateBindCtx(DWORD reserved, IBindCtx** context);

class IMoniker : public IUnknown {
 public:
  // For IID_IBaseFilter: the device's capture filter, its format chosen.
  virtual HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** object) = 0;

 protected:
  ~IMoniker() = default;
};

class IEnumMoniker : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, IMoniker** monikers, ULONG* fetched) = 0;

 protected:
  ~IEnumMoniker() = default;
};

class ICreateDevEnum : public IUnknown {
 public:
  // Only the video-input category has devices: each /dev/video* that can capture. S_FALSE and
  // no enumerator when there is none.
  virtual HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker** monikers, DWORD flags) = 0;

 protected:
  ~ICreateDevEnum() = default;
};

class IMediaSample;

class ISampleGrabberCB : public IUnknown {
 public:
  virtual HRESULT SampleCB(double time, IMediaSample* sample) = 0;
  // On the camera's thread: one frame, RGB24 (blue first), bottom row first, rows of the width
  // times 3 rounded up to a multiple of 4.
  virtual HRESULT BufferCB(double time, BYTE* buffer, LONG length) = 0;

 protected:
  ~ISampleGrabberCB() = default;
};

class ISampleGrabber : public IUnknown {
 public:
  // Only video in RGB24 is accepted.
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE* type) = 0;
  // VFW_E_NOT_CONNECTED until the grabber's input is connected.
  virtual HRESULT GetConnectedMediaType(AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT SetBufferSamples(BOOL buffer) = 0;
  // With buffer null, the size of the last frame; else at most *size bytes of it.
  // VFW_E_WRONG_STATE before the first frame.
  virtual HRESULT GetCurrentBuffer(LONG* size, LONG* buffer) = 0;
  // which 1 only: BufferCB.
  virtual HRESULT SetCallback(ISampleGrabberCB* callback, LONG which) = 0;

 protected:
  ~ISampleGrabber() = default;
};

// The graph of CoCreateInstance(CLSID_FilterGraph, ..., IID_IFilterGraph2, ...).
class IFilterGraph2 : public IUnknown {
 public:
  virtual HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) = 0;
  virtual HRESULT AddSourceFilterForMoniker(IMoniker* moniker, IBindCtx* context, LPCWSTR name,
                                            IBaseFilter** filter) = 0;
  // An output pin to an input pin, both unconnected, of filters in this graph.
  virtual HRESULT Connect(IPin* output, IPin* input) = 0;

 protected:
  ~IFilterGraph2() = default;
};

class ICaptureGraphBuilder2 : public IUnknown {
 public:
  virtual HRESULT SetFiltergraph(IFilterGraph2* graph) = 0;
  // Only the form with no category, no media type, no compressor and no renderer: connects the
  // source filter's output to the graph's video window.
  virtual HRESULT RenderStream(const GUID* category, const GUID* type, IUnknown* source, IBaseFilter* compressor,
                               IBaseFilter* renderer) = 0;

 protected:
  ~ICaptureGraphBuilder2() = default;
};

// The capture graph's preview: while visible, a second window that shows the newest frame in the
// owner's place and the owner's sibling buttons; a click on a button posts WM_COMMAND with its
// control ID to the message drain. The calls fail until RenderStream has connected it.
class IVideoWindow : public IUnknown {
 public:
  virtual HRESULT put_Owner(OAHWND owner) = 0;
  virtual HRESULT put_WindowStyle(LONG style) = 0;
  virtual HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) = 0;
  virtual HRESULT put_Visible(LONG visible) = 0;
  virtual HRESULT put_MessageDrain(OAHWND drain) = 0;

 protected:
  ~IVideoWindow() = default;
};

}  // namespace winapi
