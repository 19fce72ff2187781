// COM apartments and class creation: only the classes this layer implements are registered.
#include <winapi/winapi_com.h>
#include <winapi/winapi_dshow.h>

#include <cstdlib>

#include "media/dshow_capture_graph.h"
#include "media/dshow_graph.h"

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
  // The filter graph asked for IFilterGraph2 is the capture graph; otherwise the music graph.
  if (IsEqualGUID(classID, CLSID_FilterGraph))
    return IsEqualGUID(iid, IID_IFilterGraph2) ? CreateCaptureGraph(iid, object) : CreateFilterGraph(iid, object);
  if (IsEqualGUID(classID, CLSID_SystemDeviceEnum)) return CreateDeviceEnumerator(iid, object);
  if (IsEqualGUID(classID, CLSID_SampleGrabber)) return CreateSampleGrabber(iid, object);
  if (IsEqualGUID(classID, CLSID_NullRenderer)) return CreateNullRenderer(iid, object);
  if (IsEqualGUID(classID, CLSID_CaptureGraphBuilder2)) return CreateCaptureGraphBuilder(iid, object);
  return REGDB_E_CLASSNOTREG;
}

void* CoTaskMemAlloc(size_t size) { return std::malloc(size); }
void CoTaskMemFree(void* memory) { std::free(memory); }

}  // namespace winapi
