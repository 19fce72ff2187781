// The arrow-key and W/A/S/D sticks, the direction and the primary joystick and buttons.
#include <cmath>

#include "input_fixture.h"

namespace {

using Sticks = inputtest::InputTest;

// These are Windows virtual-key codes; the down arrow, 40, is written as a bare number in the
// angle cases below.
constexpr uint32_t kLeft = 37, kUp = 38, kRight = 39, kShift = 16;

void Hold(std::initializer_list<uint32_t> keys) {
  for (uint32_t key : keys) zyr::KeyDown(key);
}
void Release(std::initializer_list<uint32_t> keys) {
  for (uint32_t key : keys) zyr::KeyUp(key);
}

TEST_F(Sticks, ARightArrowAcceleratesTowardOneAndReturnsBySteps) {
  Hold({kRight});
  // Each frame covers a twentieth of what is left to 1: 0.05, then 0.05 + 0.05 * 0.95 = 0.0975,
  // then 0.0975 + 0.05 * 0.9025 = 0.142625.
  for (float expected : {0.05f, 0.0975f, 0.142625f}) {
    Frames();
    EXPECT_FLOAT_EQ(zyr::GetDirectionX(), expected);
  }
  Frames(200);
  EXPECT_NEAR(zyr::GetDirectionX(), 1, 1e-4);
  Release({kRight});
  Frames();
  EXPECT_NEAR(zyr::GetDirectionX(), 0.95f, 1e-4);
  // The way back is linear, 0.05 a frame, so 20 frames in all empty the stick. The comparison is
  // exact: no remainder may be left and the value may not pass 0.
  Frames(19);
  EXPECT_EQ(zyr::GetDirectionX(), 0);
}

TEST_F(Sticks, BothArrowsSettleJustRightOfCentre) {
  Hold({kLeft, kRight});
  Frames();
  // The pulls do not cancel, as the second starts where the first ended: left gives -0.05, then
  // right adds 0.05 * 1.05, leaving 0.0025. Repeated, x = 0.9025x + 0.0025 settles at 0.0025 /
  // 0.0975, about 0.0256.
  EXPECT_NEAR(zyr::GetDirectionX(), 0.0025f, 1e-8);
  Frames(300);
  EXPECT_NEAR(zyr::GetDirectionX(), 0.0256f, 1e-4);
}

TEST_F(Sticks, ShiftCapsBothSticksAtAHalf) {
  Hold({kRight, 'D', 'S', kShift});
  Frames(200);
  for (int i = 0; i < 200; ++i) zyr::UpdateKeySticks(1.0f / 60);
  EXPECT_FLOAT_EQ(zyr::GetDirectionX(), 0.5f);
  EXPECT_NEAR(std::hypot(zyr::GetJoystickX(), zyr::GetJoystickY()), 0.5f, 1e-6);
}

// At 60 frames a second the stick grows 0.05 an axis a frame, then stays on the unit circle.
TEST_F(Sticks, WAndDGoOutAt45DegreesToTheUnitCircle) {
  zyr::SetJoystickDeadZone(0);
  Hold({'W', 'D'});
  // Frame 14 reaches 0.7 an axis, a length of 0.99; a fifteenth full step would give 0.75 and
  // leave the circle.
  for (int frame = 1; frame <= 14; ++frame) {
    zyr::UpdateKeySticks(1.0f / 60);
    EXPECT_NEAR(zyr::GetJoystickX(), 0.05f * float(frame), 1e-5) << frame;
    EXPECT_NEAR(zyr::GetJoystickY(), -0.05f * float(frame), 1e-5) << frame;
  }
  for (int i = 0; i < 30; ++i) zyr::UpdateKeySticks(1.0f / 60);
  EXPECT_NEAR(zyr::GetJoystickX(), std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(zyr::GetJoystickY(), -std::sqrt(0.5f), 1e-5);
}

// Released keys let the stick decay; values below the dead zone read 0, the dead zone itself not.
TEST_F(Sticks, TheJoystickDeadZone) {
  Hold({'D'});
  zyr::UpdateKeySticks(0.1f / 3);
  EXPECT_EQ(zyr::GetJoystickX(), 0);
  // No update runs between this call and the read, so the dead zone filters the reading and leaves
  // the stored value of 0.1 intact.
  zyr::SetJoystickDeadZone(0.1f);
  EXPECT_FLOAT_EQ(zyr::GetJoystickX(), 0.1f);
  zyr::SetJoystickDeadZone(0.15f);
  zyr::UpdateKeySticks(0.05f / 3);
  EXPECT_FLOAT_EQ(zyr::GetJoystickX(), 0.15f);
  Release({'D'});
  zyr::RollKeys();
  // A step of no length adds no growth, and from exactly 0.15 the slightest decay falls below the
  // dead zone.
  zyr::UpdateKeySticks(0);
  EXPECT_EQ(zyr::GetJoystickX(), 0);
}

TEST_F(Sticks, DirectionAngleIsClockwiseFromUp) {
  struct Case {
    std::initializer_list<uint32_t> keys;
    float angle;
  };
  // One frame of each arrow moves its axis by 0.05.
  const Case cases[] = {
      {{}, 0},
      {{kUp}, 0},
      {{40}, 180},
      {{kRight}, 90},
      {{kLeft}, 270},
      {{kUp, kRight}, 45},
      {{40, kRight}, 135},
      {{40, kLeft}, 225},
      {{kUp, kLeft}, 315},
  };
  for (const Case& c : cases) {
    Clean();
    Hold(c.keys);
    Frames();
    EXPECT_NEAR(zyr::GetDirectionAngle(), c.angle, 1e-3) << c.angle;
    // Speed is the length of the vector: 0.05 for one arrow, about 0.0707 for two, 0 for none.
    const float expectedSpeed = 0.05f * std::sqrt(float(c.keys.size()));
    EXPECT_NEAR(zyr::GetDirectionSpeed(), expectedSpeed, 1e-6) << c.angle;
  }
}

TEST_F(Sticks, PrimaryButtonsAreKeysAndOutOfRangeIndicesAreReported) {
  const uint32_t keys[] = {32, 'E', 'R', 'Q', 17};
  for (int button = 1; button <= 5; ++button) {
    zyr::KeyDown(keys[button - 1]);
    EXPECT_EQ(zyr::GetButtonPressed(button), 1) << button;
    EXPECT_EQ(zyr::GetButtonState(button), 1) << button;
    // The update must come between down and up, because a key released in the frame of its press
    // stays down until the next update.
    Frames();
    zyr::KeyUp(keys[button - 1]);
    EXPECT_EQ(zyr::GetButtonReleased(button), 1) << button;
  }
  for (int button : {0, 6, -1}) {
    EXPECT_EQ(zyr::GetButtonState(button), 0);
    EXPECT_EQ(zyr::GetButtonPressed(button), 0);
    EXPECT_EQ(zyr::GetButtonReleased(button), 0);
    zyr::SetButtonScreenPosition(button, 0, 0, 10);
  }
  // Three bad indices times four commands make the 12 messages.
  EXPECT_EQ(messages, std::vector<std::string>(12, "Invalid ZYR button index, valid range is 1-5"));
}

}  // namespace
