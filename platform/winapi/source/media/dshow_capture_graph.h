// The capture side of DirectShow: the device enumerator, the sample grabber, the null renderer,
// the capture graph builder and the capture graph.
#pragma once

#include <winapi/winapi_com.h>

namespace winapi {

HRESULT CreateDeviceEnumerator(REFIID iid, void** object);
HRESULT CreateSampleGrabber(REFIID iid, void** object);
HRESULT CreateNullRenderer(REFIID iid, void** object);
HRESULT CreateCaptureGraphBuilder(REFIID iid, void** object);
HRESULT CreateCaptureGraph(REFIID iid, void** object);

}  // namespace winapi
