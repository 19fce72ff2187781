// The system device enumerator over the capture devices, their monikers and bind contexts.
#include <winapi/winapi_dshow.h>

#include "media/camera_filter.h"
#include "media/dshow_capture_graph.h"

namespace winapi {
namespace {

// Carries no state; DeviceMoniker ignores the context it is given.
class BindContext final : public Counted<IBindCtx> {};

class DeviceMoniker final : public Counted<IMoniker> {
 public:
  explicit DeviceMoniker(std::string name) : name_(std::move(name)) {}

  // Every call opens the device anew and wraps it in a new filter, which takes over the device. If
  // the interface is refused, the Release below deletes the filter.
  HRESULT BindToObject(IBindCtx*, IMoniker*, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    std::unique_ptr<CameraDevice> device = OpenCaptureDevice(name_);
    if (!device) return E_FAIL;
    auto* filter = new CameraFilter(std::move(device));
    const HRESULT result = filter->QueryInterface(iid, object);
    filter->Release();
    return result;
  }

 private:
  std::string name_;
};

class MonikerEnum final : public Counted<IEnumMoniker> {
 public:
  explicit MonikerEnum(std::vector<std::string> names) : names_(std::move(names)) {}

  // Each moniker is new and belongs to the caller. With three names, Next(2) gives two and S_OK,
  // and a second Next(2) gives one and S_FALSE; `fetched` may be null.
  HRESULT Next(ULONG count, IMoniker** monikers, ULONG* fetched) override {
    if (!monikers) return E_POINTER;
    ULONG given = 0;
    for (; given < count && next_ < names_.size(); ++given) monikers[given] = new DeviceMoniker(names_[next_++]);
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }

 private:
  std::vector<std::string> names_;
  size_t next_ = 0;
};

class DeviceEnumerator final : public Counted<ICreateDevEnum> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_ICreateDevEnum)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<ICreateDevEnum*>(this);
    return S_OK;
  }

  // An unknown category or an empty device list gives S_FALSE with a null enumerator. That is a
  // success code, so callers must compare with S_OK before using the pointer. The names are a
  // snapshot: devices that appear later need a new enumerator.
  HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker** monikers, DWORD) override {
    if (!monikers) return E_POINTER;
    *monikers = nullptr;
    if (!IsEqualGUID(category, CLSID_VideoInputDeviceCategory)) return S_FALSE;
    std::vector<std::string> names = CaptureDeviceNames();
    if (names.empty()) return S_FALSE;
    *monikers = new MonikerEnum(std::move(names));
    return S_OK;
  }
};

}  // namespace

HRESULT CreateBindCtx(DWORD, IBindCtx** context) {
  if (!context) return E_POINTER;
  *context = new BindContext;
  return S_OK;
}

HRESULT CreateDeviceEnumerator(REFIID iid, void** object) {
  // Starts with one reference, which Release drops once QueryInterface has added the caller's.
  auto* enumerator = new DeviceEnumerator;
  const HRESULT result = enumerator->QueryInterface(iid, object);
  enumerator->Release();
  return result;
}

}  // namespace winapi
