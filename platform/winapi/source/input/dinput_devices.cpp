// DirectInput 8 over SDL joysticks that are not game controllers.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include <winapi/winapi_dinput.h>

#include "input/joysticks.h"
#include "kernel/text.h"

namespace winapi {

// SetDataFormat recognises this object by its address, so a copy with equal contents is refused.
// It lists no objects; GetDeviceState fills a DIJOYSTATE2 directly.
const DIDATAFORMAT c_dfDIJoystick2 = {24, 16, 0x1, sizeof(DIJOYSTATE2), 0, nullptr};

bool StartJoysticks() {
  // The lock makes the check and the start one step for threads that arrive together. The mutex is
  // not recursive, so a caller must not hold it already.
  std::lock_guard lock(JoystickMutex());
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
  // Without this hint SDL drops joystick input while none of its windows has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  return SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
}

std::mutex& JoystickMutex() {
  // Built on first use, so it can be locked whatever the order of static initialisation.
  static std::mutex mutex;
  return mutex;
}

namespace {

// The reference counting both interfaces share.
template <class Interface>
class Counted : public Interface {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The count comes from the decrement itself: reading the member again could see another
    // thread's change, or a deleted object.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~Counted() = default;

 private:
  // The creator holds the first reference, so an object nobody else adds to goes with one Release.
  std::atomic<ULONG> references_{1};
};

DWORD DeviceType(SDL_JoystickType type) {
  switch (type) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER: return DI8DEVTYPE_GAMEPAD;
    case SDL_JOYSTICK_TYPE_WHEEL: return DI8DEVTYPE_DRIVING;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
    case SDL_JOYSTICK_TYPE_THROTTLE: return DI8DEVTYPE_FLIGHT;
    default: return DI8DEVTYPE_JOYSTICK;
  }
}

// SDL's lowest value, -32768, becomes -32767, which keeps readings within the range that
// SetProperty accepts. Nothing else is scaled.
LONG Axis(Sint16 value) { return std::clamp<LONG>(value, -32767, 32767); }

// SDL's hat bits to hundredths of a degree clockwise from up.
DWORD Pov(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // A centred hat; GetDeviceState gives the same value for a hat the joystick lacks.
    default: return 0xFFFFFFFF;
  }
}

class Device;
// Held walks this list to keep Reopen from giving one joystick to two devices.
std::vector<const Device*> devices;  // every device made, under JoystickMutex

// One opened joystick. The interface methods that call SDL take JoystickMutex themselves, so they
// must be called without it, while Reopen and Held rely on Acquire holding it. joystick_ can be
// replaced after an unplug; guid_ stays as the identity to look for.
class Device final : public Counted<IDirectInputDevice8W> {
 public:
  // Made under JoystickMutex.
  explicit Device(SDL_Joystick* joystick) : joystick_(joystick), guid_(SDL_JoystickGetGUID(joystick)) {
    devices.push_back(this);
  }

  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKW callback, void* context, DWORD flags) override {
    if (!callback || !(flags & DIDFT_ABSAXIS)) return DIERR_INVALIDPARAM;
    int axes;
    {
      // Only the count is read under the lock. A callback that called GetDeviceState with the
      // mutex still held would deadlock.
      std::lock_guard lock(JoystickMutex());
      axes = std::min(SDL_JoystickNumAxes(joystick_), 8);
    }
    for (int axis = 0; axis < axes; ++axis) {
      DIDEVICEOBJECTINSTANCEW object{};
      object.dwSize = sizeof object;
      // Each axis is a four-byte LONG at the start of DIJOYSTATE2, in the order of the table in
      // GetDeviceState: axis 2 gets offset 8, that of lZ.
      object.dwOfs = DWORD(axis * 4);
      object.dwType = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(DWORD(axis));
      if (callback(&object, context) == DIENUM_STOP) break;
    }
    return DI_OK;
  }

  HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override {
    // The property is compared as a pointer, not by the contents of a GUID.
    if (property != DIPROP_RANGE || !header || header->dwHow != DIPH_BYID) return DIERR_UNSUPPORTED;
    const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
    // Nothing is stored: the readings are the same whether or not this was called.
    return range->lMin == -32767 && range->lMax == 32768 ? DI_OK : DIERR_UNSUPPORTED;
  }

  HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
    return format == &c_dfDIJoystick2 ? DI_OK : DIERR_UNSUPPORTED;
  }

  HRESULT SetCooperativeLevel(HWND, DWORD) override { return DI_OK; }

  // A device that was unplugged is opened again once a joystick with its GUID is back.
  HRESULT Acquire() override {
    std::lock_guard lock(JoystickMutex());
    return SDL_JoystickGetAttached(joystick_) || Reopen() ? DI_OK : DIERR_UNPLUGGED;
  }

  HRESULT Poll() override {
    std::lock_guard lock(JoystickMutex());
    // Refreshes the readings that GetDeviceState then returns; that method does not update them
    // itself.
    SDL_JoystickUpdate();
    return SDL_JoystickGetAttached(joystick_) ? DI_OK : DIERR_INPUTLOST;
  }

  HRESULT GetDeviceState(DWORD size, void* data) override {
    if (size != sizeof(DIJOYSTATE2) || !data) return DIERR_INVALIDPARAM;
    std::lock_guard lock(JoystickMutex());
    if (!SDL_JoystickGetAttached(joystick_)) return DIERR_NOTACQUIRED;
    DIJOYSTATE2 state{};
    // SDL's axis number picks the field, and axes after the eighth are dropped. Fields without an
    // axis keep the 0 from the initialiser.
    LONG* axes[8] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                     &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
    const int axisCount = std::min(SDL_JoystickNumAxes(joystick_), 8);
    for (int axis = 0; axis < axisCount; ++axis) *axes[axis] = Axis(SDL_JoystickGetAxis(joystick_, axis));
    const int hats = std::min(SDL_JoystickNumHats(joystick_), 4);
    // A missing hat needs its own value, since the 0 left by the initialiser would mean up.
    for (int pov = 0; pov < 4; ++pov)
      state.rgdwPOV[pov] = pov < hats ? Pov(SDL_JoystickGetHat(joystick_, pov)) : 0xFFFFFFFF;
    const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 128);
    for (int button = 0; button < buttons; ++button)
      state.rgbButtons[button] = SDL_JoystickGetButton(joystick_, button) ? 0x80 : 0;
    std::memcpy(data, &state, sizeof state);
    return DI_OK;
  }

 private:
  ~Device() override {
    // Leaving the list and closing happen under one lock, so Held cannot meet a device whose
    // joystick is closed. The last Release must therefore come from a thread that does not hold
    // the mutex.
    std::lock_guard lock(JoystickMutex());
    std::erase(devices, this);
    SDL_JoystickClose(joystick_);
  }

  // The first attached plain joystick with this device's GUID that no device holds takes the
  // place of the gone one.
  bool Reopen() {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(index);
      if (SDL_IsGameController(index) || std::memcmp(&guid, &guid_, sizeof guid) != 0) continue;
      // Two sticks of one model can share a GUID; the instance ID tells them apart.
      if (Held(SDL_JoystickGetDeviceInstanceID(index))) continue;
      SDL_Joystick* joystick = SDL_JoystickOpen(index);
      if (!joystick) return false;
      // Closed only once the new one is open, so joystick_ stays usable when opening fails.
      SDL_JoystickClose(joystick_);
      joystick_ = joystick;
      return true;
    }
    return false;
  }

  // This device is in the list too, but SDL gives a replugged joystick a new instance ID, so the
  // old one does not stand in the way.
  static bool Held(SDL_JoystickID instance) {
    return std::ranges::any_of(devices, [instance](const Device* device) {
      return SDL_JoystickInstanceID(device->joystick_) == instance;
    });
  }

  SDL_Joystick* joystick_;
  const SDL_JoystickGUID guid_;
};

// Lists the joysticks once, on construction; EnumDevices reports that list, while CreateDevice
// looks among those attached at the time of the call. A joystick plugged in later shows up only in
// a new object.
class DirectInput final : public Counted<IDirectInput8W> {
 public:
  // The joysticks attached now that are not game controllers.
  DirectInput() {
    std::lock_guard lock(JoystickMutex());
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_IsGameController(index)) continue;
      DIDEVICEINSTANCEW device{};
      device.dwSize = sizeof device;
      // The instance ID is the whole instance GUID, and CreateDevice finds the joystick by it.
      device.guidInstance.Data1 = DWORD(SDL_JoystickGetDeviceInstanceID(index));
      // The product goes in the upper half and the vendor in the lower: vendor 0x1234 with product
      // 0x5678 gives 0x56781234.
      device.guidProduct.Data1 =
          DWORD(SDL_JoystickGetDeviceProduct(index)) << 16 | DWORD(SDL_JoystickGetDeviceVendor(index));
      device.dwDevType = DeviceType(SDL_JoystickGetDeviceType(index));
      const std::wstring name = WideFromUtf8(SDL_JoystickNameForIndex(index) ? SDL_JoystickNameForIndex(index) : "");
      // The name fields hold 260 characters, so stopping at 259 leaves the terminator from the
      // zeroed structure.
      const size_t length = std::min<size_t>(name.size(), 259);
      std::wmemcpy(device.tszProductName, name.data(), length);
      std::wmemcpy(device.tszInstanceName, name.data(), length);
      devices_.push_back(device);
    }
  }

  HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKW callback, void* context, DWORD) override {
    if (deviceClass != DI8DEVCLASS_GAMECTRL || !callback) return DIERR_INVALIDPARAM;
    // No lock is held here, so a callback may call CreateDevice.
    for (const DIDEVICEINSTANCEW& device : devices_)
      if (callback(&device, context) == DIENUM_STOP) break;
    return DI_OK;
  }

  HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8W** device, IUnknown*) override {
    if (!device) return DIERR_INVALIDPARAM;
    *device = nullptr;
    std::lock_guard lock(JoystickMutex());
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      // Indices shift as joysticks come and go, so the instance ID is searched for afresh.
      if (DWORD(SDL_JoystickGetDeviceInstanceID(index)) != instance.Data1) continue;
      SDL_Joystick* joystick = SDL_JoystickOpen(index);
      if (!joystick) break;
      *device = new Device(joystick);
      return DI_OK;
    }
    // The joystick has gone or could not be opened; *device is null.
    return DIERR_DEVICENOTREG;
  }

 private:
  std::vector<DIDEVICEINSTANCEW> devices_;
};

}  // namespace

HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFIID iid, void** object, IUnknown*) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (version != DIRECTINPUT_VERSION || !IsEqualGUID(iid, IID_IDirectInput8W)) return DIERR_INVALIDPARAM;
  // The subsystems must run before the constructor lists joysticks. Both take the mutex, one after
  // the other.
  if (!StartJoysticks()) return E_FAIL;
  *object = static_cast<IDirectInput8W*>(new DirectInput);
  return DI_OK;
}

}  // namespace winapi
