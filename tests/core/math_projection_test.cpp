// Projection matrices in each clip-space convention of the renderer: where the near and far
// planes and the view edges land, and the sign flips of an inverted y.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/clipspace.h"
#include "core/zyrmatrix.h"

namespace {

using zyr::ClipSpace;
using zyr::ZYRMatrix4;
using zyr::ZYRVector;

// The clip space is shared state that outlives a test. Resetting it after each one lets tests that
// never set it, such as the view edge test, count on the default.
class MathProjection : public testing::Test {
 protected:
  void TearDown() override { zyr::SetClipSpace(ClipSpace()); }
};

// Returns the point after the perspective divide, so results can be compared directly with
// clip-space edges and depths.
ZYRVector Project(const ZYRMatrix4& m, float x, float y, float z) {
  ZYRVector v(x, y, z);
  v.MultProj(m);
  return v;
}

// A clip space with the depths expected at the near and far planes. The ClipSpace initialisers run
// invertY, depthZeroToOne, reversedDepth.
struct DepthCase {
  ClipSpace clip;
  float nearDepth, farDepth;
};

const DepthCase kDepthCases[] = {
    {{false, false, false}, -1, 1},
    {{false, true, false}, 0, 1},
    {{false, true, true}, 1, 0},
};

TEST_F(MathProjection, DefaultClipSpaceIsDepthMinusOneToOneWithYUp) {
  const ClipSpace& clip = zyr::GetClipSpace();
  EXPECT_FALSE(clip.invertY);
  EXPECT_FALSE(clip.depthZeroToOne);
  EXPECT_FALSE(clip.reversedDepth);
}

TEST_F(MathProjection, NearAndFarLandOnTheDepthRange) {
  for (const DepthCase& c : kDepthCases) {
    SCOPED_TRACE(testing::Message() << c.clip.depthZeroToOne << c.clip.reversedDepth);
    // Must come before the matrices are built: the builders read the clip space when called, and a
    // finished matrix does not follow later changes.
    zyr::SetClipSpace(c.clip);
    ZYRMatrix4 perspective, cameraOrtho, ortho, offCenter, offCenterOrtho;
    perspective.MakeCameraProj(60, 1.5f, 2, 500, 0);
    // An angle of 0 selects the orthographic camera, and the last argument then gives the size of
    // the view.
    cameraOrtho.MakeCameraProj(0, 1.5f, 2, 500, 40);
    ortho.MakeOrtho(-10, 10, -5, 5, 2, 500);
    offCenter.MakeProjOffCenter(false, -1, 3, 2, -1, 2, 500);
    offCenterOrtho.MakeProjOffCenter(true, -1, 3, 2, -1, 2, 500);
    for (const ZYRMatrix4* m : {&perspective, &cameraOrtho, &ortho, &offCenter, &offCenterOrtho}) {
      // The point is off the axis on purpose: depth may depend on z only.
      EXPECT_NEAR(Project(*m, 0.5f, 0.25f, 2).z, c.nearDepth, 1e-5);
      EXPECT_NEAR(Project(*m, 0.5f, 0.25f, 500).z, c.farDepth, 1e-5);
    }
  }
}

TEST_F(MathProjection, ReversedPerspectiveWithoutFarPlane) {
  zyr::SetClipSpace({false, true, true});
  ZYRMatrix4 m;
  // A far distance of -1 means no far plane. With element 10 at 0 and element 14 at the near
  // distance, depth is 2 / z: 1 at z = 2, and 1e-9 at z = 2e9.
  m.MakeCameraProj(60, 1, 2, -1, 0);
  EXPECT_EQ(m.mat[10], 0);
  EXPECT_EQ(m.mat[14], 2);
  EXPECT_NEAR(Project(m, 0, 0, 2).z, 1, 1e-6);
  EXPECT_NEAR(Project(m, 0, 0, 2e9f).z, 0, 1e-6);
}

TEST_F(MathProjection, OrthographicCameraWithoutFarPlaneReachesOneBillion) {
  ZYRMatrix4 m;
  // Orthographic depth is linear in z, so it needs a finite far plane even when none is given.
  m.MakeCameraProj(0, 1, 1, -1, 10);
  EXPECT_NEAR(Project(m, 0, 0, 1000000000.0f).z, 1, 1e-5);
}

TEST_F(MathProjection, ViewEdgesLandOnTheClipEdges) {
  ZYRMatrix4 ortho;
  ortho.MakeOrtho(-10, 30, 5, 25, 1, 100);  // y1 to -1, y2 to +1
  ZYRVector corner = Project(ortho, -10, 5, 1);
  EXPECT_NEAR(corner.x, -1, 1e-6);
  EXPECT_NEAR(corner.y, -1, 1e-6);
  corner = Project(ortho, 30, 25, 1);
  EXPECT_NEAR(corner.x, 1, 1e-6);
  EXPECT_NEAR(corner.y, 1, 1e-6);

  ZYRMatrix4 camera;
  camera.MakeCameraProj(90, 2, 1, 100, 0);  // tan 45 = 1: x spans z, y spans z / 2
  const ZYRVector edge = Project(camera, 10, 5, 10);
  EXPECT_NEAR(edge.x, 1, 1e-6);
  EXPECT_NEAR(edge.y, 1, 1e-6);

  ZYRMatrix4 offCenter;
  // The edges are given as left, right, top, bottom.
  offCenter.MakeProjOffCenter(false, -1, 3, 2, -1, 2, 100);  // edges at the near plane
  const ZYRVector topRight = Project(offCenter, 3, 2, 2);
  // At z = 4, twice the near distance, the edges lie twice as far out: left and bottom move from
  // -1 to -2.
  const ZYRVector bottomLeft = Project(offCenter, -2, -2, 4);
  EXPECT_NEAR(topRight.x, 1, 1e-6);
  EXPECT_NEAR(topRight.y, 1, 1e-6);
  EXPECT_NEAR(bottomLeft.x, -1, 1e-6);
  EXPECT_NEAR(bottomLeft.y, -1, 1e-6);
}

TEST_F(MathProjection, InvertedYNegatesTheYColumn) {
  struct Builder {
    const char* name;
    void (*make)(ZYRMatrix4&);
  } builders[] = {
      {"ortho", [](ZYRMatrix4& m) { m.MakeOrtho(-10, 30, 5, 25, 1, 100); }},
      {"perspective", [](ZYRMatrix4& m) { m.MakeCameraProj(70, 1.5f, 1, 100, 0); }},
      {"camera ortho", [](ZYRMatrix4& m) { m.MakeCameraProj(0, 1.5f, 1, 100, 20); }},
      {"off-centre", [](ZYRMatrix4& m) { m.MakeProjOffCenter(false, -1, 3, 2, -1, 2, 100); }},
      {"off-centre ortho", [](ZYRMatrix4& m) { m.MakeProjOffCenter(true, -1, 3, 2, -1, 2, 100); }},
  };
  for (const Builder& b : builders) {
    SCOPED_TRACE(b.name);
    ZYRMatrix4 upright, inverted;
    b.make(upright);
    zyr::SetClipSpace({true, false, false});
    b.make(inverted);
    // Back to the default before the next builder, whose upright matrix would otherwise be
    // inverted too.
    zyr::SetClipSpace(ClipSpace());
    for (int i = 0; i < 16; ++i) {
      // These elements feed the projected y: 5 scales the input y, 9 takes z and 13 is the
      // constant offset. Exact comparison works because negating a float does not round, and 0
      // equals -0.
      const bool yColumn = i == 5 || i == 9 || i == 13;
      EXPECT_EQ(inverted.mat[i], yColumn ? -upright.mat[i] : upright.mat[i]) << i;
    }
  }
}

// An off-centre orthographic view keeps its y offset in element 13, so an inverted y must
// negate it too, or the view lands outside clip space.
TEST_F(MathProjection, InvertedOffCentreOrthographicViewStaysInClipSpace) {
  zyr::SetClipSpace({true, false, false});
  ZYRMatrix4 m;
  // The view is 4 high around y = 8, so the inverted scale is -0.5 and the offset +4: y = 10 gives
  // -5 + 4 = -1, and y = 6 gives -3 + 4 = 1. With the offset left at -4, the top would land at -9.
  m.MakeProjOffCenter(true, 0, 4, 10, 6, 1, 100);
  EXPECT_NEAR(Project(m, 2, 10, 1).y, -1, 1e-6);  // top
  EXPECT_NEAR(Project(m, 2, 6, 1).y, 1, 1e-6);    // bottom
}

}  // namespace
