// Touch: WM_TOUCH for registered windows and the records behind its handles.
#include "winapi/window_fixture.h"

using namespace winapi;
using zyrtest::Message;

namespace {

// The client area is 201 x 101 at (100, 50): fractions of 1/200 and 1/100 are whole pixels.
class Touch : public zyrtest::WindowTest {
 protected:
  // The base set-up has to run first, as it provides the window placed here. Received then drops
  // what the placing caused, so that TakeTouch finds the touch message alone.
  void SetUp() override {
    WindowTest::SetUp();
    SetWindowPos(window, nullptr, 100, 50, 201, 101, SWP_NOZORDER);
    Received();
  }

  // The record behind the one WM_TOUCH waiting, which is closed afterwards.
  TOUCHINPUT TakeTouch() {
    const std::vector<Message> messages = Peeked();
    TOUCHINPUT input{};
    EXPECT_EQ(messages.size(), 1u);
    // A function that returns a value cannot use ASSERT_EQ, so a wrong count is recorded above and
    // a zeroed record returned before messages[0] is touched.
    if (messages.size() != 1) return input;
    EXPECT_EQ(messages[0].message, WM_TOUCH);
    EXPECT_EQ(messages[0].wParam, 1u);
    // wParam holds the number of touch points and lParam the handle to their records. The handle
    // has to be closed by whoever receives the message.
    const auto touch = reinterpret_cast<HTOUCHINPUT>(messages[0].lParam);
    EXPECT_TRUE(GetTouchInputInfo(touch, 1, &input, sizeof input));
    EXPECT_TRUE(CloseTouchInputHandle(touch));
    return input;
  }
};

}  // namespace

// No RegisterTouchWindow call comes first, so neither the press nor the lift may post anything.
TEST_F(Touch, OnlyRegisteredWindowsGetTouches) {
  test::InjectTouch(window, 1, TOUCHEVENTF_DOWN, 0.5f, 0.5f);
  test::InjectTouch(window, 1, TOUCHEVENTF_UP, 0.5f, 0.5f);
  EXPECT_TRUE(Peeked().empty());
}

// Screen hundredths, IDs cut to 32 bits, and the first finger down primary until it lifts.
TEST_F(Touch, RecordsFollowTheFingers) {
  ASSERT_TRUE(RegisterTouchWindow(window, TWF_WANTPALM));
  struct Step {
    int64_t finger;
    DWORD action;
    float x, y;
    LONG screenX, screenY;
    DWORD id, flags;
  };
  // Does not fit in 32 bits: the cut keeps the low half, so 0x100000002 is reported as ID 2.
  const int64_t second = 0x1'0000'0002;
  // The steps build on each other and must stay in this order. For 0.5, 0.5 the pixel is 100 + 0.5
  // * 200 = 200 and 50 + 0.5 * 100 = 100, which in hundredths is 20000 and 10000. Finger 3 is not
  // primary although finger 1 has lifted, because the second finger is still down; finger 4 lands
  // after all have lifted and is primary again.
  const Step steps[] = {
      {1, TOUCHEVENTF_DOWN, 0, 0, 10000, 5000, 1, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY},
      {second, TOUCHEVENTF_DOWN, 1, 1, 30000, 15000, 2, TOUCHEVENTF_DOWN},
      {1, TOUCHEVENTF_MOVE, 0.5f, 0.5f, 20000, 10000, 1, TOUCHEVENTF_MOVE | TOUCHEVENTF_PRIMARY},
      {1, TOUCHEVENTF_UP, 0.5f, 0.5f, 20000, 10000, 1, TOUCHEVENTF_UP | TOUCHEVENTF_PRIMARY},
      {second, TOUCHEVENTF_MOVE, 0.005f, 0.01f, 10100, 5100, 2, TOUCHEVENTF_MOVE},
      {3, TOUCHEVENTF_DOWN, 0, 0, 10000, 5000, 3, TOUCHEVENTF_DOWN},  // another finger is still down
      {second, TOUCHEVENTF_UP, 0, 0, 10000, 5000, 2, TOUCHEVENTF_UP},
      {3, TOUCHEVENTF_UP, 0, 0, 10000, 5000, 3, TOUCHEVENTF_UP},
      {4, TOUCHEVENTF_DOWN, 0, 0, 10000, 5000, 4, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY},
      {4, TOUCHEVENTF_UP, 0, 0, 10000, 5000, 4, TOUCHEVENTF_UP | TOUCHEVENTF_PRIMARY},
  };
  for (const Step& step : steps) {
    test::InjectTouch(window, step.finger, step.action, step.x, step.y);
    // Taking the record after every injection shows that each step posts exactly one message.
    const TOUCHINPUT input = TakeTouch();
    EXPECT_EQ(input.x, step.screenX) << step.finger << " " << step.action;
    EXPECT_EQ(input.y, step.screenY) << step.finger << " " << step.action;
    EXPECT_EQ(input.dwID, step.id) << step.finger << " " << step.action;
    EXPECT_EQ(input.dwFlags, step.flags) << step.finger << " " << step.action;
  }
}

TEST_F(Touch, HandlesAreReadWithTheRightSizeUntilClosed) {
  RegisterTouchWindow(window, TWF_WANTPALM);
  test::InjectTouch(window, 1, TOUCHEVENTF_DOWN, 0, 0);
  const std::vector<Message> messages = Peeked();
  ASSERT_EQ(messages.size(), 1u);
  const auto touch = reinterpret_cast<HTOUCHINPUT>(messages[0].lParam);
  TOUCHINPUT input;
  // A structure size one byte short is refused, and so is a count of 0 below.
  EXPECT_FALSE(GetTouchInputInfo(touch, 1, &input, sizeof input - 1));
  EXPECT_FALSE(GetTouchInputInfo(touch, 0, &input, sizeof input));
  // The refused reads did not use up the handle: a correct one still succeeds.
  EXPECT_TRUE(GetTouchInputInfo(touch, 1, &input, sizeof input));
  EXPECT_TRUE(CloseTouchInputHandle(touch));
  // Closing ends the handle for reading and for a second close alike.
  EXPECT_FALSE(GetTouchInputInfo(touch, 1, &input, sizeof input));
  EXPECT_FALSE(CloseTouchInputHandle(touch));
  // Lifts the finger again; TakeTouch then closes the handle that the lift brought.
  test::InjectTouch(window, 1, TOUCHEVENTF_UP, 0, 0);
  TakeTouch();
}
