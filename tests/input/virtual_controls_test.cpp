// Virtual buttons and joysticks: the index messages, presses by touch and mouse, the stick vector,
// its dead zone, activity and visibility, and what is drawn.
#include <cmath>

#include "cvirtualcontrols.h"
#include "frametiming.h"
#include "input_fixture.h"
#include "support/fixed_clock.h"

namespace {

struct Drawn {
  std::string image;
  float x, y, width, height;
  int alpha;
};

class VirtualControls : public inputtest::InputTest {
 protected:
  VirtualControls() {
    zyr::PlatformResetTimer();
    drawn.clear();
    zyr::GetInputHooks().drawControlSprite = [](const zyr::ControlSprite& s) {
      drawn.push_back({s.image, s.x, s.y, s.width, s.height, s.color[3]});
    };
  }
  ~VirtualControls() override { zyr::SetVirtualJoystickDeadZone(0.15f); }

  zyrtest::FixedClock clock;
  static inline std::vector<Drawn> drawn;
};

TEST_F(VirtualControls, IndicesOutsideTheirRangesAndEmptySlotsAreReported) {
  zyr::AddVirtualButton(101, 10, 10, 20);
  zyr::AddVirtualButton(0, 10, 10, 20);
  zyr::AddVirtualJoystick(5, 10, 10, 20);
  EXPECT_EQ(zyr::GetVirtualButtonExists(7), 0);
  zyr::DeleteVirtualButton(7);
  EXPECT_EQ(zyr::GetVirtualButtonState(7), 0);
  EXPECT_EQ(zyr::GetVirtualJoystickX(2), 0);
  zyr::AddVirtualButton(5, 10, 10, 20);
  zyr::AddVirtualButton(5, 200, 200, 20);
  zyr::AddVirtualJoystick(4, 100, 100, 20);
  zyr::AddVirtualJoystick(4, 100, 100, 20);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Invalid virtual button index, valid range is 1-100",
                          "Invalid virtual button index, valid range is 1-100",
                          "Invalid virtual joystick index, valid range is 1-4",
                          "Virtual button 7 does not exist",
                          "Virtual joystick 2 does not exist",
                          "Cannot add virtual button 5, a virtual button already exists at that index",
                          "Cannot add virtual joystick 4, a virtual joystick already exists at that index",
                      }));
  EXPECT_EQ(zyr::VirtualButton(4)->up.x, 10);  // the first one stays
}

// A tap ends before the update that would press the button; a touch held over an update
// presses it for one frame and releases it in the next.
TEST_F(VirtualControls, TouchesPressButtonsOnlyWhenHeldOverAnUpdate) {
  zyr::AddVirtualButton(1, 100, 100, 40);
  zyr::TouchPressed(1, 100, 100);
  zyr::TouchReleased(1, 100, 100);
  for (int frame = 0; frame < 2; ++frame) {
    Frames();
    EXPECT_EQ(zyr::GetVirtualButtonState(1), 0);
  }
  zyr::TouchPressed(2, 110, 90);
  EXPECT_EQ(zyr::GetRawTouchCount(1), 0);  // captured
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonPressed(1), 1);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonPressed(1), 0);
  EXPECT_EQ(zyr::GetVirtualButtonState(1), 1);
  zyr::TouchReleased(2, 110, 90);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonReleased(1), 1);
  EXPECT_EQ(zyr::GetPointerX(), 0);
}

// The mouse that holds a button is captured: the raw commands and the pointer ignore it until
// the button goes up.
TEST_F(VirtualControls, AMousePressOnAButtonIsCaptured) {
  zyr::AddVirtualButton(3, 100, 100, 40);
  zyr::MouseMove(0, 90, 110);
  zyr::MouseLeftButton(0, 1);
  zyr::MouseMove(0, 200, 200);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonPressed(3), 1);
  EXPECT_EQ(zyr::GetRawMouseLeftState(), 0);
  EXPECT_EQ(zyr::GetPointerState(), 0);
  EXPECT_EQ(zyr::GetPointerX(), 90);
  zyr::MouseLeftButton(0, 0);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonReleased(3), 1);
  zyr::MouseLeftButton(0, 1);
  EXPECT_EQ(zyr::GetRawMouseLeftPressed(), 1);
}

// Hit tests ignore visibility; an inactive button takes nothing and is never pressed, yet shows.
TEST_F(VirtualControls, HiddenButtonsTakePressesInactiveOnesDoNot) {
  zyr::AddVirtualButton(1, 50, 50, 20);
  zyr::AddVirtualButton(2, 150, 50, 20);
  zyr::SetVirtualButtonVisible(1, 0);
  zyr::SetVirtualButtonActive(2, 0);
  zyr::TouchPressed(1, 55, 55);
  zyr::TouchPressed(2, 145, 45);
  Frames();
  EXPECT_EQ(zyr::GetVirtualButtonState(1), 1);
  EXPECT_EQ(zyr::GetVirtualButtonState(2), 0);
  EXPECT_EQ(zyr::GetRawTouchCount(1), 1);
  zyr::DrawVirtualControls();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].image, "/Button.png");
}

// Dragged from the centre of a joystick 100 wide: to the rim, beyond it, and along the diagonal.
TEST_F(VirtualControls, TheStickIsTheDragOverHalfTheWidthAtMostOne) {
  struct Case {
    int dx, dy;
    float x, y;
  };
  const float diagonal = std::sqrt(0.5f);
  const Case cases[] = {
      {50, 0, 1, 0}, {100, 0, 1, 0}, {50, 50, diagonal, diagonal}, {-10, 25, -0.2f, 0.5f}, {5, -5, 0, 0},
  };
  zyr::AddVirtualJoystick(1, 160, 120, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    zyr::TouchPressed(1, 160, 120);
    zyr::TouchMoved(1, 160 + c.dx, 120 + c.dy);
    Frames();
    EXPECT_NEAR(zyr::GetVirtualJoystickX(1), c.x, 1e-6);
    EXPECT_NEAR(zyr::GetVirtualJoystickY(1), c.y, 1e-6);
    zyr::TouchReleased(1, 160 + c.dx, 120 + c.dy);
    Frames();
    EXPECT_EQ(zyr::GetVirtualJoystickX(1), 0);
  }
}

TEST_F(VirtualControls, TheDeadZone) {
  zyr::AddVirtualJoystick(2, 160, 120, 100);
  zyr::MouseMove(0, 160, 120);
  zyr::MouseLeftButton(0, 1);
  zyr::MouseMove(0, 165, 120);
  Frames();
  EXPECT_EQ(zyr::GetVirtualJoystickX(2), 0);
  zyr::SetVirtualJoystickDeadZone(0.05f);
  EXPECT_FLOAT_EQ(zyr::GetVirtualJoystickX(2), 0.1f);
  zyr::SetVirtualJoystickActive(2, 0);
  Frames();
  EXPECT_EQ(zyr::GetVirtualJoystickX(2), 0);
}

// Joysticks before buttons; the knob sits an eighth of the ring's width along the stick; the
// size command makes the knob as wide as the ring; a pressed button shows its down picture.
TEST_F(VirtualControls, DrawingOrderAndPlaces) {
  zyr::AddVirtualButton(1, 20, 30, 0.5f);
  zyr::AddVirtualJoystick(3, 160, 120, 80);
  zyr::TouchPressed(1, 200, 120);
  zyr::TouchPressed(2, 20, 30);
  Frames();
  zyr::DrawVirtualControls();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].image, "/JoystickOuter.png");
  EXPECT_EQ(drawn[0].alpha, 150);
  EXPECT_EQ(drawn[1].image, "/JoystickInner.png");
  EXPECT_FLOAT_EQ(drawn[1].x, 170);
  EXPECT_FLOAT_EQ(drawn[1].width, 56);
  EXPECT_EQ(drawn[2].image, "/ButtonDown.png");
  EXPECT_EQ(drawn[2].width, 1);  // at least 1 at creation
  EXPECT_EQ(drawn[2].height, 1);
  zyr::SetVirtualJoystickSize(3, 60);
  drawn.clear();
  zyr::DrawVirtualControls();
  EXPECT_FLOAT_EQ(drawn[1].width, 60);
}

TEST_F(VirtualControls, TheMasterResetDeletesEveryControl) {
  zyr::AddVirtualButton(100, 10, 10, 10);
  zyr::AddVirtualJoystick(1, 10, 10, 10);
  zyr::ResetInput();
  EXPECT_EQ(zyr::GetVirtualButtonExists(100), 0);
  EXPECT_EQ(zyr::GetVirtualJoystickExists(1), 0);
}

}  // namespace
