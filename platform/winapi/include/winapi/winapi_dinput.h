// DirectInput 8 and XInput: game controllers over SDL's joysticks and game controllers. SDL game
// controllers are XInput pads only; DirectInput lists the other joysticks, so that no device is
// listed twice.
#pragma once

#include "winapi_com.h"
#include "winapi_kernel.h"
#include "winapi_types.h"
#include "winapi_user.h"

namespace winapi {

inline constexpr DWORD DIRECTINPUT_VERSION = 0x0800;
inline constexpr IID IID_IDirectInput8W = {
    0xBF798031, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};

inline constexpr HRESULT DI_OK = S_OK;
inline constexpr HRESULT DIERR_INPUTLOST = HRESULT(0x8007001E);
inline constexpr HRESULT DIERR_NOTACQUIRED = HRESULT(0x8007000C);
inline constexpr HRESULT DIERR_UNPLUGGED = HRESULT(0x80040209);
inline constexpr HRESULT DIERR_DEVICENOTREG = HRESULT(0x80040154);
inline constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
inline constexpr HRESULT DIERR_UNSUPPORTED = E_NOTIMPL;

inline constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
inline constexpr DWORD DIEDFL_ATTACHEDONLY = 0x1;
inline constexpr BOOL DIENUM_STOP = 0;
inline constexpr BOOL DIENUM_CONTINUE = 1;
// The low byte of a device type.
inline constexpr DWORD DI8DEVTYPE_JOYSTICK = 0x14;
inline constexpr DWORD DI8DEVTYPE_GAMEPAD = 0x15;
inline constexpr DWORD DI8DEVTYPE_DRIVING = 0x16;
inline constexpr DWORD DI8DEVTYPE_FLIGHT = 0x17;
inline constexpr DWORD DI8DEVTYPE_1STPERSON = 0x18;
constexpr BYTE GET_DIDEVICE_TYPE(DWORD devType) { return BYTE(devType & 0xFF); }

inline constexpr DWORD DIDFT_ABSAXIS = 0x2;
constexpr DWORD DIDFT_MAKEINSTANCE(DWORD n) { return (n & 0xFFFF) << 8; }
inline constexpr DWORD DIPH_BYID = 2;
inline constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
inline constexpr DWORD DISCL_FOREGROUND = 0x4;

struct DIDEVICEINSTANCEW {
  DWORD dwSize;
  GUID guidInstance;
  GUID guidProduct;  // Data1 is the USB product ID << 16 | vendor ID
  DWORD dwDevType;
  WCHAR tszInstanceName[260];
  WCHAR tszProductName[260];
  GUID guidFFDriver;
  WORD wUsagePage;
  WORD wUsage;
};

struct DIDEVICEOBJECTINSTANCEW {
  DWORD dwSize;
  GUID guidType;
  DWORD dwOfs;
  DWORD dwType;
  DWORD dwFlags;
  WCHAR tszName[260];
};

struct DIPROPHEADER {
  DWORD dwSize;
  DWORD dwHeaderSize;
  DWORD dwObj;
  DWORD dwHow;
};

struct DIPROPRANGE {
  DIPROPHEADER diph;
  LONG lMin;
  LONG lMax;
};

// Properties are named by small numbers passed as GUID pointers.
inline const GUID* const DIPROP_RANGE = reinterpret_cast<const GUID*>(uintptr_t(4));

struct DIOBJECTDATAFORMAT;
struct DIDATAFORMAT {
  DWORD dwSize;
  DWORD dwObjSize;
  DWORD dwFlags;
  DWORD dwDataSize;
  DWORD dwNumObjs;
  const DIOBJECTDATAFORMAT* rgodf;
};
// Six axes, two sliders, four POVs and 128 buttons: DIJOYSTATE2.
extern const DIDATAFORMAT c_dfDIJoystick2;

struct DIJOYSTATE2 {
  LONG lX, lY, lZ, lRx, lRy, lRz;
  LONG rglSlider[2];
  DWORD rgdwPOV[4];      // hundredths of a degree clockwise from up; 0xFFFFFFFF centred
  BYTE rgbButtons[128];  // 0x80 while down
  LONG lVX, lVY, lVZ, lVRx, lVRy, lVRz;
  LONG rglVSlider[2];
  LONG lAX, lAY, lAZ, lARx, lARy, lARz;
  LONG rglASlider[2];
  LONG lFX, lFY, lFZ, lFRx, lFRy, lFRz;
  LONG rglFSlider[2];
};
static_assert(sizeof(DIJOYSTATE2) == 272);

using LPDIENUMDEVICESCALLBACKW = BOOL (*)(const DIDEVICEINSTANCEW* device, void* context);
using LPDIENUMDEVICEOBJECTSCALLBACKW = BOOL (*)(const DIDEVICEOBJECTINSTANCEW* object, void* context);

// One opened joystick. Any thread.
class IDirectInputDevice8W : public IUnknown {
 public:
  // Lists the absolute axes (DIDFT_ABSAXIS).
  virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKW callback, void* context, DWORD flags) = 0;
  // Only DIPROP_RANGE by ID, and only the range -32767..32768.
  virtual HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) = 0;
  // Only c_dfDIJoystick2.
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  // Recorded; losing the foreground is not emulated.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  // DIERR_UNPLUGGED once the device is gone.
  virtual HRESULT Acquire() = 0;
  // Reads the device; DIERR_INPUTLOST once it is gone.
  virtual HRESULT Poll() = 0;
  // A DIJOYSTATE2 of size 272; DIERR_NOTACQUIRED once the device is gone.
  virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;

 protected:
  ~IDirectInputDevice8W() = default;
};

class IDirectInput8W : public IUnknown {
 public:
  // Only DI8DEVCLASS_GAMECTRL; the devices as they were at creation.
  virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKW callback, void* context, DWORD flags) = 0;
  virtual HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8W** device, IUnknown* outer) = 0;

 protected:
  ~IDirectInput8W() = default;
};

// Main thread: starts SDL's joysticks and game controllers and takes the list of devices.
HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, void** object, IUnknown* outer);

inline constexpr WORD XINPUT_GAMEPAD_DPAD_UP = 0x0001;
inline constexpr WORD XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
inline constexpr WORD XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
inline constexpr WORD XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
inline constexpr WORD XINPUT_GAMEPAD_START = 0x0010;
inline constexpr WORD XINPUT_GAMEPAD_BACK = 0x0020;
inline constexpr WORD XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
inline constexpr WORD XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
inline constexpr WORD XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
inline constexpr WORD XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
inline constexpr WORD XINPUT_GAMEPAD_A = 0x1000;
inline constexpr WORD XINPUT_GAMEPAD_B = 0x2000;
inline constexpr WORD XINPUT_GAMEPAD_X = 0x4000;
inline constexpr WORD XINPUT_GAMEPAD_Y = 0x8000;
inline constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;

struct XINPUT_GAMEPAD {
  WORD wButtons;
  BYTE bLeftTrigger;
  BYTE bRightTrigger;
  SHORT sThumbLX;
  SHORT sThumbLY;  // up is positive
  SHORT sThumbRX;
  SHORT sThumbRY;
};

struct XINPUT_STATE {
  DWORD dwPacketNumber;
  XINPUT_GAMEPAD Gamepad;
};

// Pad 0-3 is the SDL game controller in that place; a controller that comes back keeps its
// place. ERROR_SUCCESS, or ERROR_DEVICE_NOT_CONNECTED. Any thread.
DWORD XInputGetState(DWORD userIndex, XINPUT_STATE* state);

}  // namespace winapi
