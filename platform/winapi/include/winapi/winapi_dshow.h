// DirectShow for music files: a filter graph whose source filter decodes a file with FFmpeg and
// whose renderer is an internal voice of the audio mixer. Times are in 100-ns units.
#pragma once

#include "winapi_com.h"
#include "winapi_types.h"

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

class IPin : public IUnknown {
 protected:
  ~IPin() = default;
};

class IBaseFilter : public IUnknown {
 public:
  // The source filter has one pin, "Output".
  virtual HRESULT FindPin(LPCWSTR id, IPin** pin) = 0;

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

}  // namespace winapi
