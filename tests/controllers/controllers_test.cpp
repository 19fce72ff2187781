// Game controllers through SDL virtual joysticks: three plain joysticks (DirectInput) and one
// game controller (an XInput pad), attached once per process before the engine's start-up runs
// the detection.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "frame/enginestartup.h"
#include "input/cjoystick.h"
#include "input/input_fixture.h"
#include "core/zyrthread.h"
#include "../../platform/windows/source/windowscore_joystick.h"

namespace {

constexpr Sint16 kMax = 32767;
constexpr Sint16 kMin = -32768;

struct Devices {
  SDL_Joystick* stickA = nullptr;  // slot 1: 8 axes, 20 buttons, a hat
  SDL_Joystick* stickB = nullptr;  // slot 2
  SDL_Joystick* stickC = nullptr;  // slot 3, detached by its test
  SDL_Joystick* pad = nullptr;     // slot 4
  SDL_GameController* padController = nullptr;
};

// A device plugged in: the same description gives the same GUID each time.
SDL_Joystick* Attach(SDL_JoystickType type, const char* name, int axes, int buttons, int hats) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = Uint16(type);
  desc.naxes = Uint16(axes);
  desc.nbuttons = Uint16(buttons);
  desc.nhats = Uint16(hats);
  desc.vendor_id = 0x1234;
  desc.product_id = 0x5678;
  desc.name = name;
  return SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
}

int DeviceIndex(SDL_Joystick* joystick) {
  for (int index = 0; index < SDL_NumJoysticks(); ++index)
    if (SDL_JoystickGetDeviceInstanceID(index) == SDL_JoystickInstanceID(joystick)) return index;
  return -1;
}

// The test's own hold of the pad as a controller, beside the engine's.
SDL_GameController* PadController(SDL_Joystick* pad) { return SDL_GameControllerOpen(DeviceIndex(pad)); }

// Replugging tests put their device's new handles here.
Devices& AttachedDevices() {
  static Devices devices = [] {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    Devices made;
    made.stickA = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, "Stick A", 8, 20, 1);
    made.stickB = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, "Stick B", 2, 4, 0);
    made.stickC = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, "Stick C", 2, 4, 0);
    made.pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Pad", 6, 15, 0);
    made.padController = PadController(made.pad);
    zyr::PlatformInitNonGraphics();
    zyr::CompleteRawJoystickDetection();
    return made;
  }();
  return devices;
}

class Controllers : public inputtest::InputTest {
 protected:
  Controllers() : devices(AttachedDevices()) {}
  ~Controllers() override { zyr::SetRawJoystickDeadZone(0.15f); }

  // The pad's joystick button behind a controller button.
  void PadButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(devices.pad,
                                 SDL_GameControllerGetBindForButton(devices.padController, button).value.button, down);
  }
  void PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(devices.pad, SDL_GameControllerGetBindForAxis(devices.padController, axis).value.axis,
                               value);
  }

  // Empty slots for a detection of the test's own. Controllers live until the process ends, so
  // every run's slots stay reachable from a list that is never freed.
  static zyr::JoystickSlots& FreshSlots() {
    static auto* runs = new std::vector<zyr::JoystickSlots*>;
    return *runs->emplace_back(new zyr::JoystickSlots);
  }

  // Frames until the slot's connected flag reads the given value; a disconnected pad is asked
  // only about once in 101 frames.
  static bool FramesUntilConnected(int joystick, int connected) {
    for (int frame = 0; frame < 20000; ++frame) {
      Frames();
      if (zyr::GetRawJoystickConnected(joystick) == connected) return true;
    }
    return false;
  }

  Devices& devices;
};

TEST_F(Controllers, DirectInputJoysticksComeFirstAndPadsAreListedOnce) {
  ASSERT_NE(devices.stickA, nullptr);
  ASSERT_NE(devices.padController, nullptr);
  const char* names[] = {"Stick A", "Stick B", "Stick C", "XInput Device", ""};
  for (int joystick = 1; joystick <= 5; ++joystick) {
    char* name = zyr::GetRawJoystickName(joystick);
    EXPECT_STREQ(name, names[joystick - 1]);
    zyr::DeleteString(name);
    EXPECT_EQ(zyr::GetRawJoystickExists(joystick), joystick <= 4) << joystick;
  }
  for (int joystick : {1, 2, 4}) EXPECT_EQ(zyr::GetRawJoystickConnected(joystick), 1) << joystick;
  EXPECT_EQ(zyr::GetJoystickExists(), 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(Controllers, MissingControllersAndBadIndicesAreReported) {
  AttachedDevices();
  EXPECT_EQ(zyr::GetRawJoystickX(5), 0);
  EXPECT_EQ(zyr::GetRawJoystickX(9), 0);
  EXPECT_EQ(zyr::GetRawJoystickButtonState(5, 65), 0);
  EXPECT_EQ(zyr::GetRawJoystickButtonPressed(0, 65), 0);
  EXPECT_EQ(zyr::GetRawJoystickPOV(6, 0), 0);
  EXPECT_EQ(zyr::GetRawJoystickConnected(5), 0);
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Joystick 5 does not exist", "Invalid joystick index, valid range is 1-8",
                                      "Invalid joystick button index, valid range is 1-64",
                                      "Invalid joystick index, valid range is 1-8", "Joystick 6 does not exist"}));
}

// Axes scaled by 1/32768 (DirectInput clamps to +-32767), sliders and POVs raw, buttons 1-based.
TEST_F(Controllers, DirectInputAxesSlidersPovAndButtons) {
  const Sint16 axes[8] = {kMax, kMin, 16384, -16384, 8192, 0, 1000, -5};
  for (int axis = 0; axis < 8; ++axis) SDL_JoystickSetVirtualAxis(devices.stickA, axis, axes[axis]);
  SDL_JoystickSetVirtualHat(devices.stickA, 0, SDL_HAT_RIGHT);
  SDL_JoystickSetVirtualButton(devices.stickA, 0, 1);
  SDL_JoystickSetVirtualButton(devices.stickA, 19, 1);
  Frames();
  EXPECT_FLOAT_EQ(zyr::GetRawJoystickX(1), 32767 / 32768.0f);
  EXPECT_FLOAT_EQ(zyr::GetRawJoystickY(1), -32767 / 32768.0f);
  EXPECT_FLOAT_EQ(zyr::GetRawJoystickZ(1), 0.5f);
  EXPECT_FLOAT_EQ(zyr::GetRawJoystickRX(1), -0.5f);
  EXPECT_FLOAT_EQ(zyr::GetRawJoystickRY(1), 0.25f);
  EXPECT_EQ(zyr::GetRawJoystickRZ(1), 0);
  EXPECT_EQ(zyr::GetRawJoystickSlider(1, 0), 1000);
  EXPECT_EQ(zyr::GetRawJoystickSlider(1, 1), -5);
  EXPECT_EQ(zyr::GetRawJoystickSlider(1, 2), 0);
  EXPECT_EQ(zyr::GetRawJoystickPOV(1, 0), 9000);
  EXPECT_EQ(zyr::GetRawJoystickPOV(1, 1), -1);
  for (int button : {1, 20}) {
    EXPECT_EQ(zyr::GetRawJoystickButtonPressed(1, button), 1) << button;
    EXPECT_EQ(zyr::GetRawJoystickButtonState(1, button), 1) << button;
  }
  EXPECT_EQ(zyr::GetRawJoystickButtonState(1, 2), 0);
  SDL_JoystickSetVirtualButton(devices.stickA, 0, 0);
  Frames();
  EXPECT_EQ(zyr::GetRawJoystickButtonReleased(1, 1), 1);
  EXPECT_EQ(zyr::GetRawJoystickButtonPressed(1, 20), 0);
  SDL_JoystickSetVirtualButton(devices.stickA, 19, 0);
}

TEST_F(Controllers, TheRawDeadZone) {
  struct Case {
    Sint16 raw;
    float read;
  };
  const Case cases[] = {{3277, 0}, {6554, 6554 / 32768.0f}, {-3277, 0}, {-6554, -6554 / 32768.0f}};
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualAxis(devices.stickA, 0, c.raw);
    Frames();
    EXPECT_FLOAT_EQ(zyr::GetRawJoystickX(1), c.read) << c.raw;
  }
  zyr::SetRawJoystickDeadZone(0.25f);
  EXPECT_EQ(zyr::GetRawJoystickX(1), 0);
}

TEST_F(Controllers, PadButtonsAreNumberedAsXInputOrdersThem) {
  struct Case {
    SDL_GameControllerButton button;
    int number;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, 1},
      {SDL_CONTROLLER_BUTTON_B, 2},
      {SDL_CONTROLLER_BUTTON_X, 3},
      {SDL_CONTROLLER_BUTTON_Y, 4},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 5},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 6},
      {SDL_CONTROLLER_BUTTON_BACK, 7},
      {SDL_CONTROLLER_BUTTON_START, 8},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 9},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 10},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 13},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 14},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 15},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 16},
  };
  for (const Case& c : cases) {
    PadButton(c.button, true);
    Frames();
    for (int number = 1; number <= 17; ++number)
      EXPECT_EQ(zyr::GetRawJoystickButtonState(4, number), number == c.number) << c.number << " " << number;
    PadButton(c.button, false);
    Frames();
  }
}

// Up and left are negative, as on screen; triggers run 0 to 1 (a virtual trigger rests at its
// lowest value).
TEST_F(Controllers, PadAxisSignsAndTriggers) {
  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, kMax);
  PadAxis(SDL_CONTROLLER_AXIS_LEFTY, kMin);
  PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, kMin);
  PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, kMax);
  PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kMax);
  PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kMin);
  Frames();
  EXPECT_FLOAT_EQ(zyr::GetRawJoystickX(4), 32767 / 32768.0f);
  EXPECT_FLOAT_EQ(zyr::GetRawJoystickY(4), -32767 / 32768.0f);
  EXPECT_FLOAT_EQ(zyr::GetRawJoystickRX(4), -1);
  EXPECT_FLOAT_EQ(zyr::GetRawJoystickRY(4), 32767 / 32768.0f);
  EXPECT_FLOAT_EQ(zyr::GetRawJoystickZ(4), 1);
  EXPECT_EQ(zyr::GetRawJoystickRZ(4), 0);
  for (auto axis :
       {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY})
    PadAxis(axis, 0);
  PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kMin);
}

// Controller 1 stands for the primary joystick and buttons; the keys are ignored.
TEST_F(Controllers, ControllerOneIsThePrimaryJoystick) {
  SDL_JoystickSetVirtualAxis(devices.stickA, 0, -16384);
  SDL_JoystickSetVirtualButton(devices.stickA, 0, 1);
  zyr::KeyDown(32);
  zyr::KeyDown('D');
  Frames();
  EXPECT_FLOAT_EQ(zyr::GetJoystickX(), -0.5f);
  EXPECT_EQ(zyr::GetButtonPressed(1), 1);
  EXPECT_EQ(zyr::GetButtonState(2), 0);
  SDL_JoystickSetVirtualButton(devices.stickA, 0, 0);
  Frames();
  EXPECT_EQ(zyr::GetButtonReleased(1), 1);
  SDL_JoystickSetVirtualAxis(devices.stickA, 0, 0);
}

// Events pushed by a platform: values clamped, buttons beyond 32 ignored, a quick press held
// until the next update.
TEST_F(Controllers, PushedAxesAndButtons) {
  zyr::cJoystick& stick = *zyr::Joysticks().Get(1);
  zyr::JoystickAxis(stick.device, 2, 1, 5);
  zyr::JoystickAxis(stick.device, 1, 0, -0.25f);
  zyr::JoystickAxis(stick.device, 3, 0, 1);
  EXPECT_EQ(stick.rz, 1);
  EXPECT_EQ(stick.rx, -0.25f);
  zyr::JoystickButton(stick.device, 33, 1);
  EXPECT_EQ(stick.buttons[33], 0);
  zyr::JoystickButton(stick.device, 32, 1);
  zyr::JoystickButton(stick.device, 32, 0);
  EXPECT_EQ(zyr::GetRawJoystickButtonState(2, 33), 1);
  zyr::JoystickButton(nullptr, 1, 1);
}

// A table that is full keeps nothing more, silently: of nine controllers the last is not kept.
TEST_F(Controllers, NoMoreThanEightControllers) {
  zyr::JoystickSlots& slots = FreshSlots();
  for (int i = 0; i < 5; ++i) slots.Add(new zyr::cJoystick(nullptr, "placeholder"));
  zyr::ZYRThread* detection = zyr::PlatformDetectJoysticks(slots);
  ASSERT_NE(detection, nullptr);
  delete detection;
  EXPECT_STREQ(slots.Get(5)->name.GetStr(), "Stick A");
  EXPECT_STREQ(slots.Get(6)->name.GetStr(), "Stick B");
  // Stick C is gone once its test has run; the pad then takes the last slot.
  EXPECT_STREQ(slots.Get(7)->name.GetStr(), SDL_JoystickGetAttached(devices.stickC) ? "Stick C" : "XInput Device");
  EXPECT_TRUE(messages.empty());
}

// A product the controller database knows as a gamepad is an XInput device, and the DirectInput
// enumeration leaves it to the XInput pads even when it comes as a plain joystick; an unknown
// product is not one.
TEST_F(Controllers, KnownGamepadsAreLeftToXInput) {
  constexpr uint16_t kVendor = 0x045E, kProduct = 0x028E;  // a well-known wired gamepad
  EXPECT_EQ(zyr::IsXInputDevice({winapi::DWORD(kProduct) << 16 | kVendor, 0, 0, {}}), 1);
  EXPECT_EQ(zyr::IsXInputDevice({0x5678u << 16 | 0x1234u, 0, 0, {}}), 0);
  EXPECT_EQ(zyr::IsXInputDevice({}), 0);

  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = 2;
  desc.nbuttons = 2;
  desc.vendor_id = kVendor;
  desc.product_id = kProduct;
  desc.name = "Gamepad Stick";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0);
  EXPECT_FALSE(SDL_IsGameController(index));
  zyr::JoystickSlots& slots = FreshSlots();
  zyr::ZYRThread* detection = zyr::PlatformDetectJoysticks(slots);
  ASSERT_NE(detection, nullptr);
  delete detection;
  int listed = 0;
  for (int slot = 0; slot < zyr::kMaxJoysticks; ++slot)
    if (const zyr::cJoystick* joystick = slots.Get(slot)) listed += std::string(joystick->name.GetStr()) == "Gamepad Stick";
  SDL_JoystickDetachVirtual(index);
  EXPECT_EQ(listed, 0);
  EXPECT_NE(slots.Get(0), nullptr);
}

// The main thread may read the slots while the detection thread fills them: every controller it
// sees is complete. (Run under ThreadSanitizer to check the publication.)
TEST_F(Controllers, SlotsAreReadableWhileDetectionRuns) {
  const int attached = SDL_NumJoysticks();  // stick C may be gone already
  zyr::JoystickSlots& slots = FreshSlots();
  zyr::ZYRThread* detection = zyr::PlatformDetectJoysticks(slots);
  ASSERT_NE(detection, nullptr);
  int seen = 0;
  for (bool finished = false; seen < attached && !finished;) {
    finished = !detection->IsRunning();
    seen = 0;
    for (int slot = 0; slot < zyr::kMaxJoysticks; ++slot)
      if (const zyr::cJoystick* joystick = slots.Get(slot)) seen += joystick->name.GetLength() > 0;
  }
  delete detection;
  EXPECT_EQ(seen, attached);
}

// A controller that goes away stays in its slot, disconnected, with its last values; plugged in
// again, it answers in the same slot with its axes, and no other slot takes it.
struct Replug {
  const char* name;
  int slot;
  SDL_JoystickType type;
  int axes, buttons;
  SDL_Joystick* Devices::*handle;
};

TEST_F(Controllers, AControllerPluggedBackInAnswersAgainInItsSlot) {
  const Replug cases[] = {
      {"Stick C", 3, SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, &Devices::stickC},
      {"Pad", 4, SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, &Devices::pad},
  };
  for (const Replug& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Joystick*& handle = devices.*c.handle;
    const bool pad = c.handle == &Devices::pad;
    // The pad's x is the joystick axis behind the left stick's x.
    auto setX = [&](Sint16 value) {
      const int axis = pad ? SDL_GameControllerGetBindForAxis(devices.padController, SDL_CONTROLLER_AXIS_LEFTX).value.axis : 0;
      SDL_JoystickSetVirtualAxis(handle, axis, value);
    };
    setX(16384);
    ASSERT_TRUE(FramesUntilConnected(c.slot, 1));
    SDL_JoystickDetachVirtual(DeviceIndex(handle));
    Frames();
    EXPECT_EQ(zyr::GetRawJoystickExists(c.slot), 1);
    EXPECT_EQ(zyr::GetRawJoystickConnected(c.slot), 0);
    EXPECT_FLOAT_EQ(zyr::GetRawJoystickX(c.slot), 0.5f);

    // The test lets go of the gone device as a program would.
    if (pad) SDL_GameControllerClose(devices.padController);
    SDL_JoystickClose(handle);
    handle = Attach(c.type, c.name, c.axes, c.buttons, 0);
    ASSERT_NE(handle, nullptr);
    if (pad) devices.padController = PadController(handle);
    setX(-16384);
    ASSERT_TRUE(FramesUntilConnected(c.slot, 1));
    Frames();
    EXPECT_FLOAT_EQ(zyr::GetRawJoystickX(c.slot), -0.5f);
    EXPECT_EQ(zyr::GetRawJoystickExists(5), 0);
    setX(0);
  }
}

}  // namespace
