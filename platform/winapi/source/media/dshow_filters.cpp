/*
 * Implements the part of a filter that does not depend on what it processes: interface lookup,
 * finding a pin by name and listing pins. A filter holds one reference to each of its pins from
 * AddPin until its destructor. Pins handed out by FindPin or an enumerator carry a further
 * reference that the caller releases.
 */
#include "media/dshow_filters.h"

#include <algorithm>

namespace winapi {
namespace {

// Works on its own copy of the list, with a reference to each pin.
class PinEnum final : public Counted<IEnumPins> {
 public:
  explicit PinEnum(const std::vector<Pin*>& pins) : pins_(pins) {
    for (Pin* pin : pins_) pin->AddRef();
  }
  ~PinEnum() override {
    for (Pin* pin : pins_) pin->Release();
  }

  HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) override {
    if (!pins) return E_POINTER;
    ULONG given = 0;
    for (; given < count && next_ < pins_.size(); ++given, ++next_) {
      pins_[next_]->AddRef();
      pins[given] = pins_[next_];
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }

 private:
  std::vector<Pin*> pins_;
  size_t next_ = 0;
};

}  // namespace

Filter::~Filter() {
  for (Pin* pin : pins_) pin->Release();
}

HRESULT Filter::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IBaseFilter)) return E_NOINTERFACE;
  AddRef();
  *object = static_cast<IBaseFilter*>(this);
  return S_OK;
}

HRESULT Filter::FindPin(LPCWSTR id, IPin** pin) {
  if (!pin) return E_POINTER;
  *pin = nullptr;
  // Names must match exactly, including case; a null id matches nothing.
  const auto found = std::find_if(pins_.begin(), pins_.end(), [&](Pin* p) { return id && std::wcscmp(p->name, id) == 0; });
  if (found == pins_.end()) return VFW_E_NOT_FOUND;
  (*found)->AddRef();
  *pin = *found;
  return S_OK;
}

HRESULT Filter::EnumPins(IEnumPins** pins) {
  if (!pins) return E_POINTER;
  *pins = new PinEnum(pins_);
  return S_OK;
}

}  // namespace winapi
