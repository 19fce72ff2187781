// Frame pacing, the frame time and rate, and the clock commands, on a fixed clock.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/frametiming.h"
#include "shaderconstants.h"
#include "support/fixed_clock.h"
#include "support/recording_renderer.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace {

class FrameTiming : public testing::Test {
 protected:
  // Start-up restarts the clock at the fixed counter and measures the first frame from there.
  void SetUp() override { zyr::InitWithoutGraphics(); }

  // A frame whose own work takes the given time, then Swap.
  void Frame(double seconds) {
    clock.Advance(seconds);
    zyr::Swap();
  }

  zyrtest::TempReadWriteFolders folders;
  zyrtest::FixedClock clock{1'000'000};
};

constexpr double kRead = 1e-6;  // what each counter read costs, so that spinning ends

TEST_F(FrameTiming, PacingByRateAndMode) {
  struct Case {
    float rate;
    int mode;
    double work;
    std::vector<uint32_t> sleeps;
    float frameTime;
  };
  const Case cases[] = {
      {40, 0, 0.0104, {11}, 0.025f},      // sleeps to 3 ms before the period ends, spins the rest
      {40, 1, 0.0104, {}, 0.025f},        // spins only
      {40, 0, 0.030, {}, 0.030f},         // a late frame does not wait
      {0.5f, 0, 0.001, {}, 0.001f},       // no limit
      {0.51f, 0, 0, {1957}, 0.2f},        // about 1.96 s, capped as frame time
  };
  clock.SetStepPerRead(kRead);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " fps, mode " << c.mode << ", work " << c.work);
    zyr::SetSyncRate(c.rate, c.mode);
    Frame(0);  // starts the measured frame on the new period
    clock.ClearSleeps();
    Frame(c.work);
    EXPECT_EQ(clock.Sleeps(), c.sleeps);
    EXPECT_NEAR(zyr::GetFrameTime(), c.frameTime, 2e-5);
  }
}

TEST_F(FrameTiming, NoLimitNeverWaitsForTheClock) {
  zyr::SetSyncRate(0, 0);
  Frame(0);  // a clock that does not move would hold a waiting Swap forever
  EXPECT_EQ(zyr::GetFrameTime(), 0.0f);
}

TEST_F(FrameTiming, VSyncPacesInsteadOfTheRate) {
  zyrtest::InstalledRecordingRenderer renderer;
  zyr::SetSyncRate(40, 0);
  zyr::SetVSync(1);
  EXPECT_EQ(renderer->Last("SetVSync"), "SetVSync(1)");
  Frame(0.001);
  EXPECT_TRUE(clock.Sleeps().empty());
  EXPECT_FLOAT_EQ(zyr::GetFrameTime(), 0.001f);
  zyr::SetSyncRate(40, 0);
  EXPECT_EQ(renderer->Last("SetVSync"), "SetVSync(0)");
}

// A long frame is capped at 0.2 s, but the rate counts its real length; a frame of no length
// counts as 60 per second.
TEST_F(FrameTiming, FrameTimeAndSmoothedRate) {
  zyr::SetSyncRate(0, 0);
  struct Case {
    double work;
    float frameTime;
    float rate;
  };
  const Case cases[] = {{0.5, 0.2f, 2}, {0.1, 0.1f, 10}, {0, 0, 60}, {0.25, 0.2f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    const float before = zyr::ScreenFPS();
    Frame(c.work);
    EXPECT_FLOAT_EQ(zyr::GetFrameTime(), c.frameTime);
    EXPECT_NEAR(zyr::ScreenFPS(), before * 0.95f + c.rate * 0.05f, 1e-4);
  }
}

TEST_F(FrameTiming, ResetTimerKeepsTheRunningFrame) {
  zyr::SetSyncRate(0, 0);
  Frame(0);
  clock.Advance(0.05);
  EXPECT_FLOAT_EQ(zyr::Timer(), 0.05f);
  zyr::ResetTimer();
  EXPECT_EQ(zyr::Timer(), 0.0f);
  Frame(0.03);
  EXPECT_NEAR(zyr::GetFrameTime(), 0.08f, 1e-6);
  EXPECT_NEAR(zyr::Timer(), 0.03f, 1e-6);
}

TEST_F(FrameTiming, ClockCommands) {
  clock.Advance(2.5004);
  EXPECT_FLOAT_EQ(zyr::Timer(), 2.5004f);
  EXPECT_FLOAT_EQ(zyr::GetRunTime(), 2.5004f);
  EXPECT_EQ(zyr::GetSeconds(), 2);
  EXPECT_EQ(zyr::GetMilliseconds(), 2500u);
}

TEST_F(FrameTiming, UpdateSetsTheTimeConstantsOnlyWithARenderer) {
  clock.Advance(1.25);
  zyr::engineConstants.time.SetFloat(-1);
  zyr::Update(0);
  EXPECT_EQ(zyr::engineConstants.time.GetValues()[0], -1.0f);

  zyrtest::InstalledRecordingRenderer renderer;
  zyr::Update(0);
  EXPECT_FLOAT_EQ(zyr::engineConstants.time.GetValues()[0], 1.25f);
  EXPECT_FLOAT_EQ(zyr::engineConstants.sinTime.GetValues()[0], std::sin(1.25f));
}

TEST_F(FrameTiming, RenderCountsTheThreeDDrawsOnly) {
  zyrtest::InstalledRecordingRenderer renderer;
  renderer->verticesDrawn = 30;
  renderer->polygonsDrawn = 10;
  zyr::Render();
  EXPECT_EQ(zyr::GetVerticesDrawn(), 0u);
  EXPECT_EQ(zyr::GetPolygonsDrawn(), 0u);
  EXPECT_EQ(renderer->verticesDrawn, 0u);
}

// An update advances by its time step, or by the last frame time for 0.
TEST_F(FrameTiming, UpdateStepIsTheTimeStepOrTheLastFrameTime) {
  zyr::SetSyncRate(0, 0);  // unpaced: a rate left by another test would spin on the fixed clock
  Frame(0.03);
  EXPECT_NEAR(zyr::UpdateStep(0), 0.03f, 1e-6);
  EXPECT_EQ(zyr::UpdateStep(0.1f), 0.1f);
  Frame(0.5);
  EXPECT_EQ(zyr::UpdateStep(0), 0.2f);  // the frame time is capped
}

// The 2D update sets the update time and the 3D update adds to it; the 2D back pass sets the 2D
// drawing time and the front pass adds to it. Each part costs two clock reads here.
TEST_F(FrameTiming, TimesOfTheFramesPartsAddUp) {
  struct Case {
    const char* parts;
    void (*run)();
    float (*time)();
    double expected;
  };
  const Case cases[] = {
      {"Update", [] { zyr::Update(0); }, zyr::GetUpdateTime, 2 * kRead},
      {"Update2D", [] { zyr::Update2D(0); }, zyr::GetUpdateTime, kRead},
      {"Update3D after Update2D", [] {
         zyr::Update2D(0);
         zyr::Update3D(0);
       }, zyr::GetUpdateTime, 2 * kRead},
      {"Render2DBack", zyr::Render2DBack, zyr::GetDrawing2DTime, kRead},
      {"Render2DFront after Render2DBack", [] {
         zyr::Render2DBack();
         zyr::Render2DFront();
       }, zyr::GetDrawing2DTime,
       2 * kRead},
  };
  zyrtest::InstalledRecordingRenderer renderer;
  clock.SetStepPerRead(kRead);
  for (const Case& c : cases) {
    c.run();
    EXPECT_NEAR(c.time(), c.expected, 1e-9) << c.parts;
  }
}

// Without a renderer the parts of Update and Render do nothing, not even time themselves.
TEST_F(FrameTiming, UpdateAndRenderPartsNeedARenderer) {
  zyr::frameStatistics = {1, 2, 3, 4, 5, 6};
  zyr::Update2D(0);
  zyr::Update3D(0);
  zyr::Render2DBack();
  zyr::Render3D();
  zyr::Render2DFront();
  EXPECT_EQ(zyr::GetUpdateTime(), 1);
  EXPECT_EQ(zyr::GetDrawing2DTime(), 2);
  EXPECT_EQ(zyr::GetDrawing3DTime(), 3);
}

// A clock read before start-up starts it, instead of counting from the counter's own origin.
TEST(EngineClock, AReadBeforeStartUpStartsTheClock) {
  // The clock started here counts from the fixed counter: later tests get the clock they had.
  const zyr::EngineClock before = zyr::engineClock;
  zyrtest::FixedClock clock{50'000'000'000'000'000};  // long after the counter's origin
  zyr::engineClock = {};
  EXPECT_EQ(zyr::GetSeconds(), 0);
  EXPECT_EQ(zyr::GetMilliseconds(), 0u);
  clock.Advance(2.5);
  EXPECT_EQ(zyr::GetSeconds(), 2);
  EXPECT_EQ(zyr::GetMilliseconds(), 2500u);
  zyr::engineClock = before;
}

}  // namespace
