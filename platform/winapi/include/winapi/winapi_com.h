// COM: the apartment calls, class creation and the interface base. Interfaces are C++ abstract
// classes; reference counting is kept, binary compatibility is not.
#pragma once

#include <cstddef>

#include "winapi_types.h"

namespace winapi {

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool IsEqualGUID(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002);
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003);
inline constexpr HRESULT E_ABORT = HRESULT(0x80004004);
inline constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000E);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154);

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// S_OK on the first call of a thread, S_FALSE on later ones.
HRESULT CoInitializeEx(void* reserved, DWORD flags);
void CoUninitialize();
// Only the classes this layer offers are registered; any other gives REGDB_E_CLASSNOTREG.
HRESULT CoCreateInstance(REFCLSID classID, IUnknown* outer, DWORD context, REFIID iid, void** object);
void* CoTaskMemAlloc(size_t size);
void CoTaskMemFree(void* memory);

}  // namespace winapi
