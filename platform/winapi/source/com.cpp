// COM apartments and class creation: only the classes this layer implements are registered.
#include <winapi/winapi_com.h>
#include <winapi/winapi_dshow.h>

#include "dshow_graph.h"

namespace winapi {
namespace {

thread_local int apartmentDepth = 0;

}  // namespace

HRESULT CoInitializeEx(void*, DWORD) { return apartmentDepth++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (apartmentDepth > 0) --apartmentDepth;
}

HRESULT CoCreateInstance(REFCLSID classID, IUnknown*, DWORD, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (IsEqualGUID(classID, CLSID_FilterGraph)) return CreateFilterGraph(iid, object);
  return REGDB_E_CLASSNOTREG;
}

}  // namespace winapi
