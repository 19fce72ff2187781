// COM apartments and class creation: only the classes this layer implements are registered.
#include <winapi/winapi_com.h>

namespace winapi {
namespace {

thread_local int apartmentDepth = 0;

}  // namespace

HRESULT CoInitializeEx(void*, DWORD) { return apartmentDepth++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (apartmentDepth > 0) --apartmentDepth;
}

HRESULT CoCreateInstance(REFCLSID, IUnknown*, DWORD, REFIID, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  return REGDB_E_CLASSNOTREG;
}

}  // namespace winapi
