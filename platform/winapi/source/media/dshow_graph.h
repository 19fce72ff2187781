// The filter graph class behind CoCreateInstance(CLSID_FilterGraph).
#pragma once

#include <winapi/winapi_com.h>

namespace winapi {

HRESULT CreateFilterGraph(REFIID iid, void** object);

}  // namespace winapi
