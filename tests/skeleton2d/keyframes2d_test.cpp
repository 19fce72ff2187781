// Key frames of 2D skeletons: how each family interpolates, how a list is sampled at a time from
// its remembered place, and curved key frames against an independent root finder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "skeleton2d/keyframes2d.h"

namespace {

using namespace zyr;

// Key frames made one by one, then handed to a list.
template <class Base>
struct ListBuilder {
  std::vector<Base*> frames;
  template <class K = Base>
  K* Add(float time) {
    K* frame = new K;
    frame->m_fTime = time;
    frames.push_back(frame);
    return frame;
  }
  void MoveInto(Anim2DKeyFrameList<Base>& list) {
    Base** array = new Base*[frames.size()];
    for (size_t i = 0; i < frames.size(); ++i) array[i] = frames[i];
    list.Set(array, uint32_t(frames.size()));
    frames.clear();
  }
};

Anim2DKeyFramePosition* Position(ListBuilder<Anim2DKeyFramePosition>& b, float time, float x, bool stepped = false) {
  Anim2DKeyFramePosition* k =
      stepped ? b.Add<Anim2DKeyFramePositionStepped>(time) : b.Add<Anim2DKeyFramePosition>(time);
  k->m_fX = x;
  k->m_fY = -x;
  return k;
}

// x at T from the list, or NAN when the list yields nothing.
float SampleX(const Anim2DKeyFrameList<Anim2DKeyFramePosition>& list, float time, uint32_t& index) {
  float x = 0, y = 0;
  if (!SampleKeyFrames2D(list, time, index, x, y)) return NAN;
  EXPECT_EQ(y, -x);
  return x;
}

TEST(KeyFrames2D, LinearPositionListSampledAtTimes) {
  ListBuilder<Anim2DKeyFramePosition> b;
  Position(b, 1, 10);
  Position(b, 3, 30);
  Anim2DKeyFrameList<Anim2DKeyFramePosition> list;
  b.MoveInto(list);
  const struct {
    float time, x;
  } cases[] = {{2, 20}, {3, 30}, {5, 30}, {1, 10}, {2.5f, 25}};
  uint32_t index = 0;
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SampleX(list, c.time, index), c.x) << "T " << c.time;
  EXPECT_TRUE(std::isnan(SampleX(list, 0.5f, index)));  // before the first key frame: absent
  Anim2DKeyFrameList<Anim2DKeyFramePosition> empty;
  EXPECT_TRUE(std::isnan(SampleX(empty, 2, index)));
}

// The remembered place walks forward and back; the same time gives the same value either way, and
// a place beyond the list (from another set) starts again at 0.
TEST(KeyFrames2D, SearchWalksBothWaysFromItsRememberedPlace) {
  ListBuilder<Anim2DKeyFramePosition> b;
  for (int i = 0; i <= 10; ++i) Position(b, float(i), float(i * i));
  Anim2DKeyFrameList<Anim2DKeyFramePosition> list;
  b.MoveInto(list);
  uint32_t index = 0;
  EXPECT_FLOAT_EQ(SampleX(list, 7.5f, index), 56.5f);
  EXPECT_EQ(index, 7u);
  EXPECT_FLOAT_EQ(SampleX(list, 2.5f, index), 6.5f);
  EXPECT_EQ(index, 2u);
  EXPECT_FLOAT_EQ(SampleX(list, 2.5f, index), 6.5f);
  index = 40;
  EXPECT_FLOAT_EQ(SampleX(list, 9.5f, index), 90.5f);
  EXPECT_EQ(index, 9u);
}

// Between a stepped key frame and the next its value holds; past the next key time the next
// value applies. Two key frames at one time: the later one wins.
TEST(KeyFrames2D, SteppedThenLinear) {
  ListBuilder<Anim2DKeyFramePosition> b;
  Position(b, 0, 5, true);
  Position(b, 2, 50);
  Position(b, 4, 70);
  Position(b, 4, 90);
  Anim2DKeyFrameList<Anim2DKeyFramePosition> list;
  b.MoveInto(list);
  uint32_t index = 0;
  EXPECT_FLOAT_EQ(SampleX(list, 1.9f, index), 5);
  EXPECT_FLOAT_EQ(SampleX(list, 3, index), 60);
  EXPECT_FLOAT_EQ(SampleX(list, 2, index), 50);  // exactly at the remembered key frame
  EXPECT_FLOAT_EQ(SampleX(list, 3.99f, index), 69.9f);
  index = 2;
  EXPECT_FLOAT_EQ(SampleX(list, 4.5f, index), 90);
}

TEST(KeyFrames2D, RotationTurnsTheShorterWay) {
  const struct {
    float from, to, t, angle;
  } cases[] = {{170, -170, 0.5f, 180}, {-170, 170, 0.5f, 180}, {10, 50, 0.25f, 20},
               {0, 270, 0.5f, 315},    {350, 10, 0.5f, 360},   {-720, 0, 1, 0}};
  for (const auto& c : cases) {
    Anim2DKeyFrameRotation a, b;
    a.m_fAngle = c.from;
    b.m_fAngle = c.to;
    float angle = 0;
    a.Interpolate(&b, c.t, angle);
    EXPECT_FLOAT_EQ(angle, c.angle) << c.from << " to " << c.to;
  }
  // A wild angle from a file ends the turning at once instead of adding 360 for ever.
  Anim2DKeyFrameRotation a, b;
  b.m_fAngle = 1e30f;
  float angle = 0;
  a.Interpolate(&b, 1, angle);
  EXPECT_TRUE(std::isfinite(angle));
}

TEST(KeyFrames2D, ColourChannelsRoundHalvesToEven) {
  Anim2DKeyFrameColor a, b;
  a.m_iRed = 0, b.m_iRed = 255;      // 127.5 -> 128
  a.m_iGreen = 0, b.m_iGreen = 1;    // 0.5 -> 0
  a.m_iBlue = 2, b.m_iBlue = 5;      // 3.5 -> 4
  a.m_iAlpha = 255, b.m_iAlpha = 0;  // 127.5 -> 128
  uint8_t red, green, blue, alpha;
  a.Interpolate(&b, 0.5f, red, green, blue, alpha);
  EXPECT_EQ(std::vector<int>({red, green, blue, alpha}), std::vector<int>({128, 0, 4, 128}));
  Anim2DKeyFrameColorStepped stepped;
  stepped.m_iRed = 9;
  stepped.Interpolate(&b, 0.9f, red, green, blue, alpha);
  EXPECT_EQ(red, 9);
}

// The eased fraction of a curved key frame, from the engine and from scipy's brentq on the same
// cubic (its x solved for the parameter on [0, 1], then its y there).
TEST(KeyFrames2D, CurvedKeyFramesMatchAnIndependentRootFinder) {
  const float curves[][4] = {{0, 0, 1, 1},       {0.25f, 0.1f, 0.25f, 1}, {0.42f, 0, 0.58f, 1},
                             {0.1f, 0.9f, 0.2f, 1}, {0.7f, -0.4f, 0.3f, 1.4f}, {0.9f, 0.05f, 0.95f, 0.3f}};
  const float ts[] = {0.05f, 0.25f, 0.5f, 0.75f, 0.95f};
  std::ostringstream script;
  script << "from scipy.optimize import brentq\n"
            "def b(c1, c2, s): return ((1 + 3*c1 - 3*c2)*s + (3*c2 - 6*c1))*s*s + 3*c1*s\n";
  for (const auto& c : curves)
    for (float t : ts)
      script << "print(b(" << c[1] << ", " << c[3] << ", brentq(lambda s: b(" << c[0] << ", " << c[2] << ", s) - "
             << t << ", 0, 1, xtol=1e-12)))\n";
  FILE* python = popen(("/usr/bin/python3 -c '" + script.str() + "'").c_str(), "r");
  ASSERT_NE(python, nullptr);
  std::vector<double> expected;
  for (double value; std::fscanf(python, "%lf", &value) == 1;) expected.push_back(value);
  ASSERT_EQ(pclose(python), 0) << "python3-scipy is needed";
  ASSERT_EQ(expected.size(), std::size(curves) * std::size(ts));

  size_t i = 0;
  for (const auto& c : curves) {
    for (float t : ts) {
      Anim2DKeyFramePositionCurved from;
      from.m_curve = {c[0], c[1], c[2], c[3]};
      Anim2DKeyFramePosition to;
      to.m_fX = 1;
      float x = 0, y = 0;
      from.Interpolate(&to, t, x, y);
      Anim2DKeyFrameRotationCurved turn;
      turn.m_curve = from.m_curve;
      Anim2DKeyFrameRotation end;
      end.m_fAngle = 100;
      float angle = 0;
      turn.Interpolate(&end, t, angle);
      EXPECT_NEAR(x, expected[i], 1e-4) << "curve " << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << " t " << t;
      EXPECT_NEAR(angle / 100, expected[i], 1e-3);
      ++i;
    }
  }
}

// Where the x curve is flat at the start of a Newton step, the step would divide by zero: the
// solver keeps the parameter it has.
TEST(KeyFrames2D, FlatCurveStepKeepsTheLastParameter) {
  const struct {
    Anim2DCurve curve;
    float t, eased;
  } cases[] = {{{1, 0, 0, 1}, 0.5f, 0.5f}, {{0, 0, 1, 1}, 0, 0}, {{0, 0.5f, 1, 0.5f}, 1, 1}};
  for (const auto& c : cases) {
    const float eased = c.curve.Ease(c.t, 0.00001f);
    EXPECT_TRUE(std::isfinite(eased));
    EXPECT_FLOAT_EQ(eased, c.eased);
  }
}

}  // namespace
