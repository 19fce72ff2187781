// The platform side of game controllers: detection through DirectInput and XInput on a thread
// of its own, and the per-frame poll.
#include "input/cjoystick.h"
#include "frame/enginestartup.h"
#include "zyr.h"
#include "core/zyrthread.h"
#include "windowscore_joystick.h"

#include <winapi/host.h>
#include <winapi/winapi.h>
#include <winapi/winapi_dinput.h>

using namespace winapi;

namespace zyr {
namespace {

// Finds game controllers once, on a background thread, and reads their state afterwards. Detection
// fills the shared slots with cJoystick objects, DirectInput devices through AddDevice and XInput
// pads by user number. PlatformUpdate then polls a joystick through the interface it was found
// with, and both polls bring the axes to the same scale of about -1 to 1.
// PlatformCompleteJoystickDetection waits until the thread has finished with the slots.
constexpr float kAxisScale = 1.0f / 32768;

ZYRString ProductName(const DIDEVICEINSTANCEW& device) {
  // Three bytes for each of the 260 UTF-16 units hold the longest name as UTF-8, terminator
  // included.
  char name[3 * 260] = {};
  WideCharToMultiByte(CP_UTF8, 0, device.tszProductName, -1, name, int(sizeof name), nullptr, nullptr);
  return ZYRString(name);
}

BOOL SetAxisRange(const DIDEVICEOBJECTINSTANCEW* object, void* context) {
  auto* device = static_cast<IDirectInputDevice8W*>(context);
  // With kAxisScale the top of this range, 32768, becomes exactly 1 and the bottom, -32767, just
  // over -1.
  DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object->dwType, DIPH_BYID}, -32767, 32768};
  if (FAILED(device->SetProperty(DIPROP_RANGE, &range.diph))) Warning("Failed to set DirectInput axis range");
  return DIENUM_CONTINUE;
}

// EnumDevices hands its callback a single pointer, so this carries both things AddDevice needs.
struct Enumeration {
  IDirectInput8W* input;
  JoystickSlots* slots;
};

// Called once for each attached device. XInput controllers are passed over because Run adds them
// by user number, and they would otherwise appear twice. A device that cannot be created is
// skipped without ending the enumeration.
BOOL AddDevice(const DIDEVICEINSTANCEW* instance, void* context) {
  const Enumeration& enumeration = *static_cast<Enumeration*>(context);
  const BYTE type = GET_DIDEVICE_TYPE(instance->dwDevType);
  if (IsXInputDevice(instance->guidProduct) || type < DI8DEVTYPE_JOYSTICK || type > DI8DEVTYPE_1STPERSON)
    return DIENUM_CONTINUE;
  // Tested before anything is created, so the Add below has a free slot and its result needs no
  // check.
  if (enumeration.slots->Full()) return DIENUM_STOP;
  const ZYRString name = ProductName(*instance);
  IDirectInputDevice8W* device = nullptr;
  if (FAILED(enumeration.input->CreateDevice(instance->guidInstance, &device, nullptr))) {
    ZYRString message("Failed to create DirectInput device: ");
    message.Append(name);
    Warning(message.GetStr());
    return DIENUM_CONTINUE;
  }
  auto* joystick = new cJoystick(device, name.GetStr());
  // Range, data format and cooperative level all come before Acquire, because DirectInput refuses
  // such changes on an acquired device.
  device->EnumObjects(SetAxisRange, device, DIDFT_ABSAXIS);
  device->SetDataFormat(&c_dfDIJoystick2);
  if (HWND window = static_cast<HWND>(PlatformGetWindowHandle()))
    device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  device->Acquire();
  enumeration.slots->Add(joystick);
  return DIENUM_CONTINUE;
}

}  // namespace

// There is no device query service here; the controller database stands in for it.
int IsXInputDevice(const GUID& product) {
  // The low half is the vendor and the high half the product: 0x12345678 gives vendor 0x5678 and
  // product 0x1234.
  return host::IsGameControllerProduct(uint16_t(product.Data1 & 0xFFFF), uint16_t(product.Data1 >> 16)) ? 1 : 0;
}

// Finds the controllers once, DirectInput's first, then the XInput pads, into the slots it was
// given. The DirectInput object is made on the thread that makes the detection.
class cJoystickDetection : public ZYRThread {
 public:
  cJoystickDetection(IDirectInput8W* input, JoystickSlots& slots) : input_(input), slots_(slots) {}
  // The thread must end before the interface is released, as Run is still enumerating with it.
  ~cJoystickDetection() override {
    Join();
    input_->Release();
  }

 protected:
  uint32_t Run() override {
    Enumeration enumeration{input_, &slots_};
    if (FAILED(input_->EnumDevices(DI8DEVCLASS_GAMECTRL, AddDevice, &enumeration, DIEDFL_ATTACHEDONLY)))
      Warning("Failed to enumerate DirectInput devices");
    // XInput knows four users, 0 to 3; an empty place is skipped, since a later one may still hold
    // a pad.
    for (uint32_t user = 0; user < 4; ++user) {
      XINPUT_STATE state{};
      if (XInputGetState(user, &state) != ERROR_SUCCESS) continue;
      auto* joystick = new cJoystick(user);
      // A refused joystick has not passed to the slots, so it is deleted here, and further pads
      // would find no room either.
      if (!slots_.Add(joystick)) {
        delete joystick;
        break;
      }
    }
    return 0;
  }

 private:
  IDirectInput8W* input_;
  JoystickSlots& slots_;
};

// Kept until the process ends.
ZYRThread* PlatformDetectJoysticks(JoystickSlots& slots) {
  void* input = nullptr;
  if (FAILED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8W, &input, nullptr))) {
    Warning("Failed to initialise DirectInput");
    return nullptr;
  }
  // The detection takes over the DirectInput reference and releases it in its destructor.
  auto* detection = new cJoystickDetection(static_cast<IDirectInput8W*>(input), slots);
  detection->Start();
  return detection;
}

namespace {

ZYRThread* engineDetection = nullptr;

}  // namespace

void PlatformStartJoystickDetection() {
  static bool started = false;
  if (started) return;
  // Set before the attempt, so a failed start is not tried again on later calls.
  started = true;
  engineDetection = PlatformDetectJoysticks(Joysticks());
}

// Does nothing when detection was not started or DirectInput could not be created, as there is
// then no thread to wait for.
void PlatformCompleteJoystickDetection() {
  if (engineDetection) engineDetection->Join();
}

namespace {

// The XInput bit of buttons 1-16; buttons 11 and 12 have none.
constexpr WORD kXInputButtons[16] = {
    XINPUT_GAMEPAD_A,
    XINPUT_GAMEPAD_B,
    XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_Y,
    XINPUT_GAMEPAD_LEFT_SHOULDER,
    XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_BACK,
    XINPUT_GAMEPAD_START,
    XINPUT_GAMEPAD_LEFT_THUMB,
    XINPUT_GAMEPAD_RIGHT_THUMB,
    0,
    0,
    XINPUT_GAMEPAD_DPAD_LEFT,
    XINPUT_GAMEPAD_DPAD_UP,
    XINPUT_GAMEPAD_DPAD_RIGHT,
    XINPUT_GAMEPAD_DPAD_DOWN,
};

void PollXInput(cJoystick& joystick) {
  // A missing pad is asked again only about once in 101 frames.
  if (!joystick.connected && Random(0, 100) != 0) return;
  XINPUT_STATE state{};
  // For an XInput pad the device field holds the user number itself, not a pointer.
  if (XInputGetState(DWORD(reinterpret_cast<uintptr_t>(joystick.device)), &state) != ERROR_SUCCESS) {
    joystick.connected = 0;
    return;
  }
  joystick.connected = 1;
  const XINPUT_GAMEPAD& pad = state.Gamepad;
  // Triggers run from 0 to 255, so 51 becomes 0.2; unlike the sticks they have no negative half.
  joystick.z = pad.bLeftTrigger / 255.0f;
  joystick.rz = pad.bRightTrigger / 255.0f;
  joystick.x = pad.sThumbLX * kAxisScale;
  // XInput counts up as positive, so the sign is turned: 16384 becomes -0.5. The negation is done
  // in int, where even -32768 has a positive counterpart.
  joystick.y = -pad.sThumbLY * kAxisScale;
  joystick.rx = pad.sThumbRX * kAxisScale;
  joystick.ry = -pad.sThumbRY * kAxisScale;
  for (int i = 0; i < 16; ++i)
    if (kXInputButtons[i]) joystick.buttons[i] = (pad.wButtons & kXInputButtons[i]) != 0;
}

// A device that fails to poll is acquired again; one that cannot be is disconnected.
void PollDirectInput(cJoystick& joystick) {
  auto* device = static_cast<IDirectInputDevice8W*>(joystick.device);
  if (FAILED(device->Poll())) {
    HRESULT acquired;
    do acquired = device->Acquire();
    while (acquired == DIERR_INPUTLOST);
    if (FAILED(acquired)) {
      joystick.connected = 0;
      return;
    }
  }
  DIJOYSTATE2 state;
  if (FAILED(device->GetDeviceState(sizeof state, &state))) {
    joystick.connected = 0;
    return;
  }
  joystick.connected = 1;
  joystick.x = float(state.lX) * kAxisScale;
  joystick.y = float(state.lY) * kAxisScale;
  joystick.z = float(state.lZ) * kAxisScale;
  joystick.rx = float(state.lRx) * kAxisScale;
  joystick.ry = float(state.lRy) * kAxisScale;
  joystick.rz = float(state.lRz) * kAxisScale;
  joystick.slider[0] = state.rglSlider[0];
  joystick.slider[1] = state.rglSlider[1];
  // DirectInput reports a centred hat as all bits set, which the signed cast turns into -1; other
  // values are angles in hundredths of a degree.
  for (int i = 0; i < 4; ++i) joystick.pov[i] = int32_t(state.rgdwPOV[i]);
  for (uint32_t i = 0; i < cJoystick::kButtons; ++i) joystick.buttons[i] = state.rgbButtons[i] != 0;
}

}  // namespace

// The kind decides how the device field is read, as a user number or as an interface pointer, so
// each joystick must go to its own poll.
void cJoystick::PlatformUpdate() {
  if (kind == kXInput) PollXInput(*this);
  else PollDirectInput(*this);
}

}  // namespace zyr
