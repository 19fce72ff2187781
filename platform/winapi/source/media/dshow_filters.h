// What the DirectShow objects of the layer share: reference counting, pins and the filter base.
#pragma once

#include <atomic>
#include <cwchar>
#include <vector>

#include <winapi/winapi_dshow.h>

namespace winapi {

template <class Base>
class Counted : public Base {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (!left) delete this;
    return left;
  }
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IUnknown*>(this);
    return S_OK;
  }

 protected:
  virtual ~Counted() = default;

 private:
  std::atomic<ULONG> references_{1};
};

// A pin lives no longer than its filter, which owns it.
class Pin final : public Counted<IPin> {
 public:
  Pin(IBaseFilter* filter, PIN_DIRECTION direction, const wchar_t* name)
      : filter(filter), direction(direction), name(name) {}

  HRESULT QueryPinInfo(PIN_INFO* info) override {
    if (!info) return E_POINTER;
    filter->AddRef();
    info->pFilter = filter;
    info->dir = direction;
    std::wcsncpy(info->achName, name, 127);
    info->achName[127] = 0;
    return S_OK;
  }
  HRESULT ConnectedTo(IPin** pin) override {
    if (!pin) return E_POINTER;
    *pin = peer;
    if (!peer) return VFW_E_NOT_CONNECTED;
    peer->AddRef();
    return S_OK;
  }

  IBaseFilter* const filter;
  const PIN_DIRECTION direction;
  const wchar_t* const name;
  Pin* peer = nullptr;  // set by the graph that connects the two
};

// A filter with a fixed list of pins, found by name or listed in order.
class Filter : public Counted<IBaseFilter> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT FindPin(LPCWSTR id, IPin** pin) override;
  HRESULT EnumPins(IEnumPins** pins) override;

  const std::vector<Pin*>& Pins() const { return pins_; }
  Pin* AddPin(PIN_DIRECTION direction, const wchar_t* name) { return pins_.emplace_back(new Pin(this, direction, name)); }

 protected:
  ~Filter() override;

 private:
  std::vector<Pin*> pins_;
};

}  // namespace winapi
