// Cameras: the projection forms against glm, the frustum planes and corners against the clip-space
// test, lazy rebuilding, the lens clamps, and the camera list's aspect and y-direction updates.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#define GLM_FORCE_CTOR_INIT
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/registries.h"
#include "frame/clipspace.h"
#include "frame/display_internal.h"
#include "scene3d/ccamera.h"

namespace {

using zyr::cCamera;
using zyr::ClipSpace;
using zyr::ZYRMatrix4;
using zyr::ZYRVector;

class Cameras : public testing::Test {
 protected:
  // The clip space is shared by all cameras, so a test that changes it must not pass it on to the
  // next. TearDown also runs when an ASSERT has ended the test early.
  void TearDown() override { zyr::SetClipSpace(ClipSpace()); }
};

// glm is column-vector and column-major; read in memory order it is the row-vector matrix. Its
// right-handed forms are used with the view's z mirrored: the left-handed frustum of glm 0.9.9
// has the wrong sign on its off-centre terms.
std::vector<double> RowVector(const glm::dmat4& m) {
  // The mirror stands on the right, so it acts on the view-space point before the projection does.
  // It negates the third column, elements 8 to 11 in memory, which turns the -1 that a
  // right-handed perspective has in element 11 into 1.
  const glm::dmat4 mirrored = m * glm::scale(glm::dmat4(1), glm::dvec3(1, 1, -1));
  const double* p = glm::value_ptr(mirrored);
  return std::vector<double>(p, p + 16);
}

// The camera's clip-space conventions in glm's terms: -1..1 (NO) and 0..1 (ZO); reversed depth is
// 0..1 turned round, z' = w - z.
glm::dmat4 InDepthRange(const ClipSpace& clip, const glm::dmat4& minusOneToOne, const glm::dmat4& zeroToOne) {
  // The -1..1 case is decided first, so reversedDepth counts only together with depthZeroToOne.
  if (!clip.depthZeroToOne) return minusOneToOne;
  if (!clip.reversedDepth) return zeroToOne;
  glm::dmat4 reverse(1);
  // glm indexes by column, then row, so these two entries give z' = -z + w. A near point with z/w
  // = 0 becomes 1, and a far one with z/w = 1 becomes 0.
  reverse[2][2] = -1;
  reverse[3][2] = 1;
  return reverse * zeroToOne;
}

glm::dmat4 GlmPerspective(const ClipSpace& clip, double hfov, double aspect, double n, double f) {
  // The camera's angle is horizontal and glm's is vertical, so the half-angle's tangent is divided
  // by the aspect. 70 degrees at 1.6 gives tan(35) / 1.6 = 0.438, which is about 47.3 degrees.
  const double fovy = 2 * std::atan(std::tan(glm::radians(hfov) / 2) / aspect);
  return InDepthRange(clip, glm::perspectiveRH_NO(fovy, aspect, n, f), glm::perspectiveRH_ZO(fovy, aspect, n, f));
}

// The order here is glm's, bottom before top, whereas the camera's SetBounds takes top before
// bottom.
glm::dmat4 GlmFrustum(const ClipSpace& clip, double l, double r, double b, double t, double n, double f) {
  return InDepthRange(clip, glm::frustumRH_NO(l, r, b, t, n, f), glm::frustumRH_ZO(l, r, b, t, n, f));
}

// The right-handed orthographic forms take distances along -z, which the mirror turns into +z.
glm::dmat4 GlmOrtho(const ClipSpace& clip, double l, double r, double b, double t, double n, double f) {
  return InDepthRange(clip, glm::orthoRH_NO(l, r, b, t, n, f), glm::orthoRH_ZO(l, r, b, t, n, f));
}

// Multiplying from the left changes the result of the projection, not its input: clip-space y is
// negated, which in memory order is elements 1, 5, 9 and 13.
glm::dmat4 FlipY(const glm::dmat4& m) { return glm::scale(glm::dmat4(1), glm::dvec3(1, -1, 1)) * m; }

// The tolerance is 1e-5 for entries up to 1 in size and grows with larger ones, since the camera's
// floats are compared with doubles.
void ExpectMatrix(const float* actual, const std::vector<double>& expected) {
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(actual[i], expected[size_t(i)], 1e-5 * std::max(1.0, std::abs(expected[size_t(i)]))) << "m" << i;
}

// Reversed depth is listed only with the 0..1 range, which leaves three depth forms for each y
// direction.
const ClipSpace kClipSpaces[] = {
    {false, false, false}, {false, true, false}, {false, true, true},
    {true, false, false},  {true, true, false},  {true, true, true},
};

std::string Describe(const ClipSpace& clip) {
  return std::string(clip.invertY ? "y down" : "y up") + (clip.depthZeroToOne ? " depth 0..1" : " depth -1..1") +
         (clip.reversedDepth ? " reversed" : "");
}

TEST_F(Cameras, DefaultPerspectiveAtSixteenByNine) {
  cCamera camera;
  camera.SetAspectRatio(16.0f / 9.0f);
  const ZYRMatrix4& m = *camera.GetProjMatrix();
  // This is 1 / tan(35 degrees), from the default horizontal angle of 70. Element 5 is the same
  // value times 16/9.
  EXPECT_NEAR(m.mat[0], 1.428148f, 1e-6);
  EXPECT_NEAR(m.mat[5], 2.538930f, 1e-5);
  // With 1 here and 0 in element 15, clip-space w equals the distance along view z, which gives
  // the perspective divide.
  EXPECT_EQ(m.mat[11], 1);
  EXPECT_EQ(m.mat[15], 0);
}

TEST_F(Cameras, EveryProjectionFormMatchesGlm) {
  // The four bounds differ in size, so a swapped pair or a wrong sign in an off-centre term shows
  // up.
  const double n = 2, f = 600, l = -3, r = 5, t = 4, b = -1.5;
  for (const ClipSpace& clip : kClipSpaces) {
    SCOPED_TRACE(Describe(clip));
    zyr::SetClipSpace(clip);
    struct Form {
      const char* name;
      float fov;
      bool offCenter;
      glm::dmat4 expected;
    };
    const Form forms[] = {
        {"perspective", 70, false, GlmPerspective(clip, 70, 1.6, n, f)},
        {"orthographic", 0, false, GlmOrtho(clip, -25, 25, -25 / 1.6, 25 / 1.6, n, f)},
        {"off-centre perspective", 70, true, GlmFrustum(clip, l, r, b, t, n, f)},
        {"off-centre orthographic", 0, true, GlmOrtho(clip, l, r, b, t, n, f)},
    };
    for (const Form& form : forms) {
      SCOPED_TRACE(form.name);
      cCamera camera;
      camera.SetAspectRatio(1.6f);
      // The aspect has to be set before this call, because the width derives the top and bottom
      // from the aspect of that moment: 25 / 1.6 = 15.625.
      camera.SetOrthoWidth(25);
      camera.SetRange(float(n), float(f));
      camera.SetFOV(form.fov);
      if (form.offCenter) {
        // SetOrthoWidth has written the bounds too, so these must come after it or they would be
        // overwritten.
        camera.SetBounds(float(l), float(r), float(t), float(b));
        camera.SetOffCenter(true);
      }
      const glm::dmat4 expected = clip.invertY ? FlipY(form.expected) : form.expected;
      ExpectMatrix(camera.GetProjMatrix()->mat, RowVector(expected));
      // Rendering into an image turns it upside down once more.
      cCamera::UpdateAllInvertY(1);
      // With a y-down clip space the two flips cancel, and the matrix is the y-up one again.
      ExpectMatrix(camera.GetProjMatrix()->mat, RowVector(FlipY(expected)));
      cCamera::UpdateAllInvertY(0);
      ExpectMatrix(camera.GetProjMatrix()->mat, RowVector(expected));
    }
  }
}

TEST_F(Cameras, FarPlaneAtInfinity) {
  // Reversed perspective without a far plane is the limit of a very far one.
  zyr::SetClipSpace({false, true, true});
  ZYRMatrix4 m;
  // A far value of -1 asks for a projection without a far plane.
  m.MakeCameraProj(70, 1.6f, 2, -1, 0);
  // In doubles, 1e12 is close enough to the limit: the reversed depth term is about 2 / 1e12 in
  // size, far below the tolerance.
  ExpectMatrix(m.mat, RowVector(GlmPerspective({false, true, true}, 70, 1.6, 2, 1e12)));
  // An orthographic one ends at 1e9.
  zyr::SetClipSpace({});
  m.MakeCameraProj(0, 1.6f, 2, -1, 25);
  ExpectMatrix(m.mat, RowVector(GlmOrtho({}, -25, 25, -25 / 1.6, 25 / 1.6, 2, 1e9)));
}

// A camera placed and turned away from the axes, in each projection kind.
struct Kind {
  const char* name;
  float fov;
  bool offCenter;
};
const Kind kKinds[] = {{"perspective", 60, false}, {"orthographic", 0, false}, {"off-centre perspective", 60, true}};

void Place(cCamera& camera, const Kind& kind) {
  // The aspect comes before the width, so the centred kinds get bounds of 12 to each side and 12 /
  // 1.5 = 8 up and down. The orthographic planes depend on these.
  camera.SetAspectRatio(1.5f);
  camera.SetOrthoWidth(12);
  camera.SetRange(0.5f, 80);
  camera.SetFOV(kind.fov);
  if (kind.offCenter) {  // the orthographic planes read the bounds too
    camera.SetBounds(-0.2f, 0.6f, 0.3f, -0.1f);
    camera.SetOffCenter(true);
  }
  // The position is set before LookAt, which turns the camera towards a point as seen from where
  // it stands.
  camera.SetNodePosition(3, -2, 7);
  camera.LookAt(-10, 4, 30, 25);
}

// Random points are classified twice, by the six planes and by the clip-space limits after the
// full transform, and both answers must agree. The fixed seed makes a failure repeatable.
TEST_F(Cameras, FrustumPlanesAgreeWithTheClipSpaceTest) {
  std::mt19937 random(56);
  std::uniform_real_distribution<float> coordinate(-60, 60);
  for (const ClipSpace& clip : kClipSpaces) {
    zyr::SetClipSpace(clip);
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(Describe(clip) + " " + kind.name);
      cCamera camera;
      Place(camera, kind);
      ZYRMatrix4 viewProj = *camera.GetViewMatrix();
      // Points are row vectors, so the view comes first and the projection is multiplied on after
      // it. The product goes into a copy and leaves the camera's own matrix alone.
      viewProj.Mult(*camera.GetProjMatrix());
      ZYRVector normals[6];
      float distances[6];
      for (uint32_t i = 0; i < 6; ++i) camera.GetFrustumPlane(i, normals[i], distances[i]);
      // The near plane's depth depends on the convention: 1 when reversed, 0 for the 0..1 range,
      // otherwise -1.
      const float nearDepth = clip.reversedDepth ? 1.0f : clip.depthZeroToOne ? 0.0f : -1.0f;
      const float farDepth = clip.reversedDepth ? 0.0f : 1.0f;
      int inside = 0, compared = 0;
      for (int i = 0; i < 4000; ++i) {
        const ZYRVector p(coordinate(random), coordinate(random), coordinate(random));
        bool byPlanes = true, nearAPlane = false;
        for (int plane = 0; plane < 6; ++plane) {
          const float d = normals[plane].x * p.x + normals[plane].y * p.y + normals[plane].z * p.z + distances[plane];
          // The normals point into the view, so a point is inside when no plane gives a negative
          // value.
          byPlanes = byPlanes && d >= 0;
          nearAPlane = nearAPlane || std::abs(d) < 0.01f;
        }
        // This close to a plane, rounding alone could make the two methods differ, so such points
        // are left out.
        if (nearAPlane) continue;
        zyr::ZYRVector4 c(p.x, p.y, p.z, 1);
        c.Mult(viewProj);
        // The limits are multiplied by w instead of dividing the point by it. Taking the smaller
        // and larger depth keeps the interval in order when near is 1 and far is 0.
        const float zLow = std::min(nearDepth, farDepth) * c.w, zHigh = std::max(nearDepth, farDepth) * c.w;
        // Points behind a perspective camera have a negative w and are ruled out first.
        const bool byClip = c.w > 0 && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && c.z >= zLow && c.z <= zHigh;
        ASSERT_EQ(byPlanes, byClip) << "point " << p.x << ", " << p.y << ", " << p.z;
        inside += byClip;
        ++compared;
      }
      // Without these two counts the loop could pass with every point outside or skipped. Fewer
      // than 200 of the 4000 may be left out.
      EXPECT_GT(inside, 20);
      EXPECT_GT(compared, 3800);
    }
  }
}

TEST_F(Cameras, PlaneIndexAboveFiveReadsTheTopPlane) {
  cCamera camera;
  Place(camera, kKinds[0]);
  ZYRVector top, beyond;
  float topDistance, beyondDistance;
  camera.GetFrustumPlane(5, top, topDistance);
  // Planes are numbered 0 to 5, and a larger index falls through to number 5 instead of failing.
  camera.GetFrustumPlane(9, beyond, beyondDistance);
  EXPECT_EQ(beyond.x, top.x);
  EXPECT_EQ(beyond.y, top.y);
  EXPECT_EQ(beyond.z, top.z);
  EXPECT_EQ(beyondDistance, topDistance);
}

TEST_F(Cameras, CornersLieOnTheEdgesOfTheView) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    cCamera camera;
    Place(camera, kind);
    ZYRMatrix4 viewProj = *camera.GetViewMatrix();
    viewProj.Mult(*camera.GetProjMatrix());
    ZYRVector corners[4];
    camera.GetFrustumCorners(20, corners);
    // The corners come with the lower clip-space x first and, for each x, the lower y first.
    const float expected[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      zyr::ZYRVector4 c(corners[i].x, corners[i].y, corners[i].z, 1);
      c.Mult(viewProj);
      EXPECT_NEAR(c.x / c.w, expected[i][0], 1e-4) << "corner " << i;
      EXPECT_NEAR(c.y / c.w, expected[i][1], 1e-4) << "corner " << i;
      ZYRVector inCamera = corners[i];
      inCamera.Mult(*camera.GetViewMatrix());
      // The distance given to GetFrustumCorners is measured along the view axis, not along the
      // slanted line to the corner, so all four share a view z of 20.
      EXPECT_NEAR(inCamera.z, 20, 1e-4) << "corner " << i;
    }
  }
}

struct Counters {
  uint32_t view, proj, viewProj, pos;
};

// The getters bring stale constants up to date before returning them, so reading the counters is
// also what triggers the rebuild. A second read with no change between finds the same numbers.
Counters Read(cCamera& camera) {
  return {camera.GetShaderView()->GetChangeCounter(), camera.GetShaderProj()->GetChangeCounter(),
          camera.GetShaderViewProj()->GetChangeCounter(), camera.GetShaderPos()->GetChangeCounter()};
}

TEST_F(Cameras, ConstantsChangeOnlyAfterAChange) {
  cCamera camera;
  camera.SetNodePosition(1, 2, 3);
  const Counters first = Read(camera);
  const Counters again = Read(camera);
  EXPECT_EQ(again.view, first.view);
  EXPECT_EQ(again.proj, first.proj);
  EXPECT_EQ(again.viewProj, first.viewProj);
  EXPECT_EQ(again.pos, first.pos);
  // The planes are the exception, since nothing in Read asks for them; they stay stale until
  // GetFrustumPlane is called.
  EXPECT_EQ(camera.GetFlags() & ~cCamera::kPlanesStale, 0u);

  camera.SetFOV(50);  // the lens
  const Counters lens = Read(camera);
  EXPECT_EQ(lens.view, first.view);
  EXPECT_NE(lens.proj, first.proj);
  EXPECT_NE(lens.viewProj, first.viewProj);
  EXPECT_EQ(lens.pos, first.pos);

  // The parts are w, x, y, z, so this is a quarter turn about y. It changes the view and the
  // combined matrix, but not the position constant.
  camera.SetNodeRotation(0.7071068f, 0, 0.7071068f, 0);  // turning, not moving
  const Counters turned = Read(camera);
  EXPECT_NE(turned.view, lens.view);
  EXPECT_EQ(turned.proj, lens.proj);
  EXPECT_NE(turned.viewProj, lens.viewProj);
  EXPECT_EQ(turned.pos, lens.pos);

  camera.SetNodePosition(1, 2, 4);
  const Counters moved = Read(camera);
  EXPECT_NE(moved.pos, turned.pos);
  EXPECT_EQ(camera.GetShaderPos()->GetValues()[2], 4);
}

TEST_F(Cameras, ViewLooksFromThePositionAlongTheRotation) {
  cCamera camera;
  camera.SetNodePosition(0, 10, -20);
  camera.LookAt(0, 0, 0, 0);
  ZYRVector origin(0, 0, 0);
  origin.Mult(*camera.GetViewMatrix());
  EXPECT_NEAR(origin.x, 0, 1e-5);
  EXPECT_NEAR(origin.y, 0, 1e-5);
  // The origin lies straight ahead on the view's z axis, at a distance of sqrt(10 * 10 + 20 * 20).
  EXPECT_NEAR(origin.z, std::sqrt(500.0f), 1e-4);
}

TEST_F(Cameras, LensSettersClampAndSkipUnchangedValues) {
  cCamera camera;
  camera.SetAspectRatio(2);
  (void)camera.GetProjMatrix();
  ZYRVector normal;
  float distance;
  // The projection and all planes are requested first, so that the flags saved next are those of
  // an up-to-date camera and a needless change would show.
  for (uint32_t i = 0; i < 6; ++i) camera.GetFrustumPlane(i, normal, distance);
  const uint32_t clean = camera.GetFlags();

  camera.SetFOV(70);
  EXPECT_EQ(camera.GetFlags(), clean);
  camera.SetRange(1, 1000);
  EXPECT_EQ(camera.GetFlags(), clean);
  camera.SetOrthoWidth(0);
  camera.SetOrthoWidth(-3);
  EXPECT_EQ(camera.GetFlags(), clean);
  EXPECT_EQ(camera.GetOrthoWidth(), 40);
  // The bounds are stored but do not affect a centred projection, so nothing is marked for
  // rebuilding.
  camera.SetBounds(-1, 1, 1, -1);  // off-centre mode is off
  EXPECT_EQ(camera.GetFlags(), clean);
  // NaN is ignored, not clamped, so the aspect of 2 remains.
  camera.SetAspectRatio(NAN);
  EXPECT_EQ(camera.GetFlags(), clean);
  EXPECT_EQ(camera.GetAspect(), 2);

  camera.SetFOV(200);
  EXPECT_EQ(camera.GetFOV(), 179);
  // The mask is compared as a whole, so every bit in it must be set.
  EXPECT_EQ(camera.GetFlags() & cCamera::kLensChanged, uint32_t(cCamera::kLensChanged));
  // A negative angle is clamped to 0, which selects the orthographic form: w is then the constant
  // 1 from element 15 and no longer depends on depth.
  camera.SetFOV(-5);
  EXPECT_EQ(camera.GetFOV(), 0);
  EXPECT_EQ(camera.GetProjMatrix()->mat[15], 1);  // orthographic
  EXPECT_EQ(camera.GetProjMatrix()->mat[11], 0);

  // The aspect is still 2, so the height bounds become 10 / 2 = 5.
  camera.SetOrthoWidth(10);
  EXPECT_EQ(camera.GetLeft(), -10);
  EXPECT_EQ(camera.GetRight(), 10);
  EXPECT_EQ(camera.GetTop(), 5);
  EXPECT_EQ(camera.GetBottom(), -5);

  camera.SetRange(-2, -8);
  EXPECT_EQ(camera.GetNearRange(), 0);
  EXPECT_EQ(camera.GetFarRange(), 0);

  // The aspect is kept between 0.0001 and 10000, so 0 never gets as far as a division.
  camera.SetAspectRatio(0);
  EXPECT_FLOAT_EQ(camera.GetAspect(), 0.0001f);
  camera.SetAspectRatio(1e6f);
  EXPECT_EQ(camera.GetAspect(), 10000);
  EXPECT_EQ(camera.GetTop(), 5);  // the bounds keep the old aspect's values
  EXPECT_EQ(camera.GetBottom(), -5);
}

TEST_F(Cameras, BoundsSetWhileOffCentreIsOffAreUsedWhenItTurnsOn) {
  cCamera camera;
  (void)camera.GetProjMatrix();
  camera.SetBounds(-1, 3, 2, -0.5f);
  EXPECT_EQ(camera.GetFlags() & cCamera::kProjStale, 0u);
  // Turning the mode on is what marks the projection stale, and the rebuild then picks up the
  // bounds stored earlier.
  camera.SetOffCenter(true);
  EXPECT_NE(camera.GetFlags() & cCamera::kProjStale, 0u);
  ZYRMatrix4 expected;
  expected.MakeProjOffCenter(false, -1, 3, 2, -0.5f, 1, 1000);
  ExpectMatrix(camera.GetProjMatrix()->mat, std::vector<double>(expected.mat, expected.mat + 16));
  (void)camera.GetProjMatrix();
  // Setting the mode it already has must not cause another rebuild.
  camera.SetOffCenter(true);
  EXPECT_EQ(camera.GetFlags() & cCamera::kProjStale, 0u);
}

TEST_F(Cameras, EveryCameraFollowsTheAspectAndTheImageDirection) {
  cCamera first, second;
  cCamera::UpdateAllAspectRatios(2.5f);
  EXPECT_EQ(first.GetAspect(), 2.5f);
  EXPECT_EQ(second.GetAspect(), 2.5f);

  // This must be a copy, because the flip below rebuilds the matrix the pointer leads to.
  const ZYRMatrix4 before = *second.GetProjMatrix();
  (void)first.GetProjMatrix();
  cCamera::UpdateAllInvertY(1);
  const ZYRMatrix4 flipped = *second.GetProjMatrix();
  EXPECT_EQ(flipped.mat[5], -before.mat[5]);
  // The view is centred, so this element is 0; the check still holds because 0 and -0 compare
  // equal.
  EXPECT_EQ(flipped.mat[9], -before.mat[9]);
  EXPECT_EQ(first.GetProjMatrix()->mat[5], -before.mat[5]);
  const uint32_t counter = second.GetShaderProj()->GetChangeCounter();
  const uint32_t flags = second.GetFlags();
  // A repeated value must not toggle the flip back or mark anything stale.
  cCamera::UpdateAllInvertY(1);
  EXPECT_EQ(second.GetFlags(), flags);
  EXPECT_EQ(second.GetShaderProj()->GetChangeCounter(), counter);
  EXPECT_EQ(second.GetProjMatrix()->mat[5], flipped.mat[5]);
  // TearDown resets only the clip space, so the image direction is put back here.
  cCamera::UpdateAllInvertY(0);
}

TEST_F(Cameras, WithoutADeviceSizeTheProvisionalAspectStays) {
  zyr::DisplayState& display = zyr::EditDisplayState();
  const zyr::DisplayState saved = display;
  // The size is zero only while the camera is constructed, and the shared display state is
  // restored right after. Dividing 0 by 0 would give NaN, so the camera must keep its aspect of
  // 4/3, with a top of 40 / (4/3) = 30.
  display.deviceWidth = display.deviceHeight = 0;
  cCamera camera;
  display = saved;
  EXPECT_EQ(camera.GetAspect(), 1.3333334f);
  EXPECT_FLOAT_EQ(camera.GetTop(), 30);
  for (float value : camera.GetProjMatrix()->mat) EXPECT_FALSE(std::isnan(value));
}

TEST_F(Cameras, TheStartupCameraIsCameraOneLookingAtTheOrigin) {
  zyr::CreateStartupCamera();
  cCamera* camera = zyr::cameraRegistry.GetItem(1);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(zyr::GetCurrentCamera(), camera);
  const ZYRVector& position = camera->GetWorldPosition();
  EXPECT_EQ(position.y, 10);
  EXPECT_EQ(position.z, -20);
  // The origin ending up on the view's z axis shows that the camera is turned towards it and not
  // just placed.
  ZYRVector origin(0, 0, 0);
  origin.Mult(*camera->GetViewMatrix());
  EXPECT_NEAR(origin.x, 0, 1e-5);
  EXPECT_NEAR(origin.y, 0, 1e-5);
  zyr::DeleteAllCameras();
  EXPECT_EQ(zyr::cameraRegistry.GetItemCount(), 0u);
  EXPECT_EQ(zyr::GetCurrentCamera(), nullptr);
  // The list of cameras is separate from the registry and the current camera, so all three are
  // checked to be empty.
  EXPECT_EQ(cCamera::GetFirst(), nullptr);
}

}  // namespace
