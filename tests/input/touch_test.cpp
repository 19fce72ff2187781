// The touch table: gestures and their edges, the slot limit and reuse, IDs, iteration and capture.
#include "input/ctouch.h"
#include "frame/frametiming.h"
#include "input_fixture.h"
#include "support/fixed_clock.h"

namespace {

class Touches : public inputtest::InputTest {
 protected:
  Touches() { zyr::PlatformResetTimer(); }
  ~Touches() override { zyr::SetRawTouchMoveSensitivity(6); }

  // Every ID the iteration visits.
  static std::vector<uint32_t> Listed(int includeUnknown) {
    std::vector<uint32_t> ids;
    for (uint32_t id = zyr::GetRawFirstTouchEvent(includeUnknown); id; id = zyr::GetRawNextTouchEvent())
      ids.push_back(id);
    return ids;
  }

  zyrtest::FixedClock clock;
};

TEST_F(Touches, ATapIsAShortTouchUntilTheNextUpdate) {
  zyr::TouchPressed(7, 10, 20);
  clock.Advance(0.01);
  zyr::TouchReleased(7, 12, 21);
  EXPECT_EQ(zyr::GetRawFirstTouchEvent(0), 7u);
  EXPECT_EQ(zyr::GetRawTouchType(7), 1);
  EXPECT_EQ(zyr::GetRawTouchReleased(7), 1);
  EXPECT_NEAR(zyr::GetRawTouchTime(7), 0.01, 1e-6);
  EXPECT_EQ(zyr::GetRawTouchStartX(7), 10);
  EXPECT_EQ(zyr::GetRawTouchCurrentX(7), 12);
  EXPECT_EQ(zyr::GetRawTouchLastY(7), 20);
  Frames();
  EXPECT_EQ(zyr::GetRawTouchCount(1), 0);
  EXPECT_EQ(zyr::GetRawTouchReleased(7), 1);
  EXPECT_EQ(zyr::GetRawTouchStartX(7), 0);
}

// Held without moving for more than a second a touch is a hold; a drag beyond the threshold
// turns any gesture but a tap into a drag.
TEST_F(Touches, HoldTimeAndDragDistanceAtTheirEdges) {
  struct Case {
    double held;
    float moveX;
    int type;
  };
  const Case cases[] = {
      {1.0, 0, 0}, {1.01, 0, 2}, {1.5, 6, 2}, {1.5, 6.01f, 3}, {0.2, 6, 0}, {0.2, 6.01f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.held << " s, " << c.moveX);
    zyr::cTouch::ClearAll();
    zyr::cTouch* touch = zyr::cTouch::NewEvent(1);
    touch->Pressed(100, 100);
    clock.Advance(c.held);
    Frames();
    touch->Moved(100 + c.moveX, 100);
    EXPECT_EQ(zyr::GetRawTouchType(1), c.type);
  }
}

TEST_F(Touches, TheSensitivitySetsTheDragDistance) {
  zyr::SetRawTouchMoveSensitivity(2);
  zyr::TouchPressed(1, 100, 100);
  zyr::TouchMoved(1, 102, 100);
  EXPECT_EQ(zyr::GetRawTouchType(1), 0);
  zyr::TouchMoved(1, 102, 101);
  EXPECT_EQ(zyr::GetRawTouchType(1), 3);
  EXPECT_EQ(zyr::GetRawTouchLastX(1), 102);
  EXPECT_EQ(zyr::GetRawTouchLastY(1), 100);
}

TEST_F(Touches, AnEleventhTouchIsDroppedWithItsMovesAndRelease) {
  for (uint32_t id = 1; id <= 10; ++id) zyr::TouchPressed(id, int(id), 0);
  zyr::TouchPressed(11, 50, 50);
  zyr::TouchMoved(11, 90, 90);
  zyr::TouchReleased(11, 90, 90);
  EXPECT_EQ(zyr::GetRawTouchCount(1), 10);
  EXPECT_EQ(zyr::GetRawTouchReleased(11), 1);
  EXPECT_EQ(zyr::GetRawTouchCurrentX(11), 0);
  EXPECT_EQ(zyr::GetPointerX(), 10);
}

// A press whose ID is still held (its release was lost) restarts that slot.
TEST_F(Touches, APressWithAHeldIdRestartsItsSlot) {
  zyr::TouchPressed(3, 10, 10);
  zyr::TouchPressed(4, 20, 20);
  zyr::SetRawTouchValue(3, 99);
  zyr::TouchPressed(3, 30, 30);
  EXPECT_EQ(zyr::GetRawTouchCount(1), 2);
  EXPECT_EQ(zyr::GetRawTouchStartX(3), 30);
  EXPECT_EQ(zyr::GetRawTouchValue(3), 0);
}

// The platform's ID 0 is stored, reported and found as 0x0FFFFFFF.
TEST_F(Touches, IdZeroIsKeptAs268435455) {
  zyr::TouchPressed(0, 5, 6);
  zyr::TouchMoved(0, 50, 6);
  EXPECT_EQ(zyr::GetRawFirstTouchEvent(0), 268435455u);
  EXPECT_EQ(zyr::GetRawTouchCurrentX(268435455), 50);
  EXPECT_EQ(zyr::GetRawTouchCurrentX(0), 50);
  zyr::SetRawTouchValue(268435455, 12);
  EXPECT_EQ(zyr::GetRawTouchValue(0), 12);
}

// New touches take the highest free slot and the iteration starts at slot 0, so the newest
// comes first; undecided touches are listed only on request.
TEST_F(Touches, IterationSkipsUndecidedTouchesUnlessAsked) {
  zyr::TouchPressed(1, 10, 10);
  zyr::TouchPressed(2, 20, 20);
  zyr::TouchPressed(3, 30, 30);
  zyr::TouchMoved(1, 100, 10);
  zyr::TouchMoved(3, 100, 30);
  EXPECT_EQ(Listed(1), (std::vector<uint32_t>{3, 2, 1}));
  EXPECT_EQ(Listed(0), (std::vector<uint32_t>{3, 1}));
  EXPECT_EQ(zyr::GetRawTouchCount(0), 2);
  EXPECT_EQ(zyr::GetRawNextTouchEvent(), 0u);
}

// A touch that a control takes leaves the pointer alone and is invisible to the iteration.
TEST_F(Touches, CapturedTouchesAreHidden) {
  zyr::GetInputHooks().bannerHitTest = [](float x, float) { return x < 50; };
  zyr::TouchPressed(1, 10, 10);
  zyr::TouchMoved(1, 100, 100);
  zyr::TouchPressed(2, 200, 150);
  EXPECT_EQ(Listed(1), (std::vector<uint32_t>{2}));
  EXPECT_EQ(zyr::GetRawTouchCount(1), 1);
  EXPECT_EQ(zyr::GetPointerX(), 200);
  zyr::TouchReleased(2, 200, 150);
  Frames();
  EXPECT_EQ(zyr::GetRawTouchCount(1), 0);
  EXPECT_FALSE(zyr::cTouch::AnyDown());
  EXPECT_EQ(zyr::GetRawTouchCurrentX(1), 100);
}

TEST_F(Touches, WhileTheTextInputIsActiveTouchesGoToItAlone) {
  static std::vector<float> offered;
  offered.clear();
  zyr::InputHooks& hooks = zyr::GetInputHooks();
  hooks.textInputActive = [] { return true; };
  hooks.textInputPress = [](float x, float y) {
    offered.insert(offered.end(), {x, y});
    return 1;
  };
  zyr::TouchPressed(1, 10, 20);
  EXPECT_EQ(offered, (std::vector<float>{10, 20}));
  EXPECT_EQ(zyr::GetRawTouchCount(1), 0);
}

}  // namespace
